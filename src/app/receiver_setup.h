// The receiver setup screen: its steps (the kind of receiver, then the port and speed, the
// rig model, device and speed, or the network address), the keys that move through them, and
// its drawing on a screen of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/receiver_source.h"
#include "platform/platform.h"
#include "screen/surface.h"

namespace meridan {

// What the setup was left with.
struct SetupOutcome {
  enum class Kind {
    left,     // Escape: nothing changes
    serial,   // `port` ("COM1".."COM4") at `baud`, from the next start
    rig,      // `choice` (a rig library model, or the network rig)
    monitor,  // the receiver monitor
  };
  Kind kind = Kind::left;
  std::string port;
  long baud = 0;
  RigChoice choice;
};

class ReceiverSetup {
 public:
  enum class Step { kind, serial_port, serial_speed, rig_model, rig_device, rig_speed, network };

  // Opens on the first step; `models` and `devices` are what the rig library offers. `notice`
  // (a start-up error, say) is shown until the next key.
  ReceiverSetup(std::vector<RigModelEntry> models, std::vector<std::string> devices,
                std::string notice);

  // Takes one key; returns the outcome once the setup is left.
  std::optional<SetupOutcome> take(const KeyPress& key);
  // A choice was refused (a device the user may not open): the setup stays on its step and
  // shows why.
  void refuse(std::string reason) { notice_ = std::move(reason); }

  Step step() const { return step_; }
  void draw(Surface& surface) const;

 private:
  // The lines the current step offers to choose from.
  std::vector<std::string> items() const;
  // Rig models whose maker and name hold the search text, as indices into models_.
  std::vector<std::size_t> matching_models() const;
  bool has_text_field() const;
  std::string field_caption() const;
  void go(Step step, std::string text = "");
  std::optional<SetupOutcome> choose();

  std::vector<RigModelEntry> models_;
  std::vector<std::string> devices_;
  Step step_ = Step::kind;
  int selected_ = 0;
  std::string text_;  // the search text, the typed device or the network address
  std::string notice_;
  // Chosen on the earlier steps.
  std::string port_;
  int model_ = 0;
  std::string device_;
};

// The speeds offered for a serial line, slowest first.
inline constexpr long kSetupSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr std::string_view kNetRigOffer = "127.0.0.1:4532";

}  // namespace meridan
