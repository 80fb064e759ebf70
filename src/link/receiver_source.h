// Where the receiver setup gets its choices and its backends: the rig library's models, the
// devices a rig may be on, and a backend made for a choice while the program runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/receiver.h"

namespace meridan {

struct RigModelEntry {
  int model = 0;
  std::string maker;
  std::string name;
};

// A rig as the setup chose it: a model of the rig library with its device and speed ("" for
// the model's own), or the network rig (its model) at HOST:PORT in `file`.
struct RigChoice {
  int model = 0;
  std::string file;
  std::string speed;
};

// A backend made for a choice, not started yet, and the words for the message line.
struct MadeReceiver {
  std::unique_ptr<Receiver> receiver;  // nothing when refused
  std::string text;                    // what happened, or why it was refused
};

class ReceiverSource {
 public:
  virtual ~ReceiverSource() = default;
  // The models, in the order the model list prints them.
  virtual std::vector<RigModelEntry> models() = 0;
  // The serial devices a rig may be on, by the names that last (by-id first).
  virtual std::vector<std::string> devices() = 0;
  // The backend for a choice, remembered in MERIDAN.RIG as --rig remembers it; refused (with
  // the reason in words a listener understands) for a device the user may not open.
  virtual MadeReceiver connect(const RigChoice& choice) = 0;
  // The serial line chosen for the next start: a remembered rig would stand in its way, so it
  // is forgotten (as --rig none does). False when MERIDAN.RIG could not be removed.
  virtual bool forget_rig() = 0;
  // The receiver monitor: a backend that shows each command instead of sending it; it is not
  // remembered.
  virtual MadeReceiver monitor() = 0;
};

}  // namespace meridan
