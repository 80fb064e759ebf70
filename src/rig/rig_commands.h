// The panel's commands as operations on a rig: mode and passband tables, the translation of
// command strings, and the queue of wanted operations in which the newest setting of a kind
// wins while kinds keep their order.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "link/receiver_facts.h"

namespace meridan {

// The mode buttons D0..D6 are kReceiverModes; the rig protocol names each mode by its caption.
// Bandwidth buttons B0..B3.
enum class Passband { wide = 0, normal = 1, narrow = 2, aux = 3 };
// The AGC settings the switch offers, in the rig library's numbering (kReceiverAgc's).
enum class RigAgc {
  off = kReceiverAgc[2].rig_value,
  fast = kReceiverAgc[1].rig_value,
  slow = kReceiverAgc[0].rig_value
};

enum class RigOpKind { frequency, mode, agc, attenuator, store, recall };
constexpr std::size_t kSettingKinds = 4;  // frequency, mode, agc, attenuator

struct RigOp {
  RigOpKind kind = RigOpKind::frequency;
  long long hz = 0;                      // frequency
  int mode = 4;                          // mode: 0..6 as D0..D6
  Passband passband = Passband::normal;  // mode
  RigAgc agc = RigAgc::slow;             // agc
  bool attenuator_on = false;            // attenuator
  int channel = 0;                       // store, recall

  bool is_setting() const { return kind != RigOpKind::store && kind != RigOpKind::recall; }
  bool same_setting(const RigOp& other) const;
};

// The panel commands that give a rig setting back: B0..B3, G0..G2, A0/A1.
std::string_view passband_command(Passband passband);
std::string_view agc_command(RigAgc agc);
std::string_view attenuator_command(bool on);

// The mode index (0..6) a rig mode name stands for, or nothing for a mode without a button
// (close relatives such as CWR count as their button's mode).
std::optional<int> mode_from_rig_name(std::string_view name);

// Turns the command strings of send_command into rig operations. Mode and passband go
// together, as a rig sets them. A channel command waits: an E1 behind it makes it a store of
// the settings sent in between, anything else (or the end of the pass) a recall. H and I have
// no rig equivalent and give nothing.
class CommandTranslator {
 public:
  void take(std::string_view command, std::vector<RigOp>& out);
  void commit(std::vector<RigOp>& out);
  // The mode the rig was found in (0..6), for the bandwidth commands that follow.
  void set_mode(int mode) { mode_ = mode; }
  // The passband the rig was set to other than by the panel, for the mode commands that follow.
  void set_passband(Passband passband) { passband_ = passband; }

 private:
  std::optional<int> channel_;
  int mode_ = 4;
  Passband passband_ = Passband::normal;
};

// Operations waiting for the rig. A setting replaces a waiting one of its kind (newest wins)
// unless a store or recall lies between them; it then goes to the end, so different kinds
// keep the order in which they were given.
class WantedQueue {
 public:
  void push(const RigOp& op);
  // Puts an operation back at the front, to be tried again first.
  void push_front(const RigOp& op) { ops_.push_front(op); }
  std::optional<RigOp> pop();
  bool empty() const { return ops_.empty(); }
  bool holds(RigOpKind kind) const;
  std::size_t size() const { return ops_.size(); }

 private:
  std::deque<RigOp> ops_;
};

}  // namespace meridan
