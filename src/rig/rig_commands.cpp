// Translation of panel commands into rig operations, and the wanted-operation queue.
#include "rig/rig_commands.h"

#include <charconv>
#include <limits>

namespace meridan {

namespace {

// The largest argument of F whose frequency in Hz a long long holds.
constexpr long kMaxTenths = std::numeric_limits<long long>::max() / kReceiverStepHz;

// The letter itself is not looked at, only what follows it. The whole rest must be one number that
// fits a long: "D4" gives 4, while "F", "F12x" and a number too large give nothing. A minus sign
// is accepted, so callers that index a table with the value must test for below zero as well.
std::optional<long> digits_after_letter(std::string_view command) {
  if (command.size() < 2) return std::nullopt;
  long value = 0;
  const char* first = command.data() + 1;
  const char* last = command.data() + command.size();
  const auto result = std::from_chars(first, last, value);
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return value;
}

RigOp mode_op(int mode, Passband passband) {
  RigOp op;
  op.kind = RigOpKind::mode;
  op.mode = mode;
  op.passband = passband;
  return op;
}

}  // namespace

// The enumerator's value is the table position, and take() casts a B number back the same way, so
// Passband and kReceiverBandwidths must keep the same order.
std::string_view passband_command(Passband passband) {
  return kReceiverBandwidths[static_cast<std::size_t>(passband)].command;
}

// The table is searched by rig_value because the enumerators carry the rig library's numbers, not
// table positions. A value found in no row falls back to row 0, the one RigAgc::slow is taken
// from.
std::string_view agc_command(RigAgc agc) {
  for (const ReceiverAgc& setting : kReceiverAgc) {
    if (setting.rig_value == static_cast<int>(agc)) return setting.command;
  }
  return kReceiverAgc[0].command;
}

std::string_view attenuator_command(bool on) {
  return kReceiverAttenuator[on ? 1 : 0].command;
}

// Only the fields that belong to the kind are compared, as the others just hold defaults. A store
// or recall never equals another, so a repeated one is carried out again.
bool RigOp::same_setting(const RigOp& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case RigOpKind::frequency:
      return hz == other.hz;
    case RigOpKind::mode:
      return mode == other.mode && passband == other.passband;
    case RigOpKind::agc:
      return agc == other.agc;
    case RigOpKind::attenuator:
      return attenuator_on == other.attenuator_on;
    case RigOpKind::store:
    case RigOpKind::recall:
      return false;
  }
  return false;
}

std::optional<int> mode_from_rig_name(std::string_view name) {
  return receiver_mode_of_name(name);
}

void CommandTranslator::take(std::string_view command, std::vector<RigOp>& out) {
  if (command.empty()) return;
  const char letter = command.front();
  // Only the store sequence's own commands may come between a channel command and its E1.
  if (channel_ && letter != 'E' && letter != 'A' && letter != 'B' && letter != 'D' &&
      letter != 'F' && letter != 'G' && letter != 'I') {
    // This comes before the number is parsed, so even a malformed command releases the waiting
    // recall. After "C12", a "C13" first gives the recall of 12 and then waits itself.
    commit(out);
  }
  const std::optional<long> value = digits_after_letter(command);
  if (!value) return;
  RigOp op;
  switch (letter) {
    case 'F':
      op.kind = RigOpKind::frequency;
      // A stored channel may hold any digits: the product saturates rather than overflows,
      // and a frequency beyond the band plan is refused where it would be used.
      op.hz = *value > kMaxTenths    ? std::numeric_limits<long long>::max()
              : *value < -kMaxTenths ? std::numeric_limits<long long>::min()
                                     : *value * kReceiverStepHz;
      out.push_back(op);
      break;
    case 'D':
      if (*value < 0 || *value >= static_cast<long>(kReceiverModes.size())) return;
      mode_ = static_cast<int>(*value);
      // The remembered half completes each press: from the starting state D2 gives mode 2 with the
      // normal passband, and B2 after it gives mode 2 with the narrow one. WantedQueue then keeps
      // just the second.
      out.push_back(mode_op(mode_, passband_));
      break;
    case 'B':
      if (*value < 0 || *value >= static_cast<long>(kReceiverBandwidths.size())) return;
      passband_ = static_cast<Passband>(*value);
      out.push_back(mode_op(mode_, passband_));
      break;
    case 'G':
      if (*value < 0 || *value >= static_cast<long>(kReceiverAgc.size())) return;
      op.kind = RigOpKind::agc;
      op.agc = static_cast<RigAgc>(kReceiverAgc[static_cast<std::size_t>(*value)].rig_value);
      out.push_back(op);
      break;
    case 'A':
      if (*value < 0 || *value >= static_cast<long>(kReceiverAttenuator.size())) return;
      op.kind = RigOpKind::attenuator;
      op.attenuator_on = *value == 1;
      out.push_back(op);
      break;
    case 'C':
      commit(out);
      // No range check is made here; RigReceiver::apply_channel compares the number with
      // kChannelCount.
      channel_ = static_cast<int>(*value);
      break;
    case 'E':
      // An E1 with no channel waiting does nothing, and an E with another number leaves the
      // channel waiting.
      if (*value == 1 && channel_) {
        op.kind = RigOpKind::store;
        op.channel = *channel_;
        channel_.reset();
        out.push_back(op);
      }
      break;
    default:
      break;
  }
}

void CommandTranslator::commit(std::vector<RigOp>& out) {
  if (!channel_) return;
  RigOp op;
  op.kind = RigOpKind::recall;
  op.channel = *channel_;
  channel_.reset();
  out.push_back(op);
}

void WantedQueue::push(const RigOp& op) {
  if (op.is_setting()) {
    for (auto it = ops_.end(); it != ops_.begin();) {
      --it;
      if (!it->is_setting()) break;
      if (it->kind == op.kind) {
        // Erasing may invalidate the iterator, so the loop has to end here. With F1, D1 waiting, a
        // new F2 leaves D1, F2.
        ops_.erase(it);
        break;
      }
    }
  }
  ops_.push_back(op);
}

// RigReceiver asks this before a reading or a recalled setting overwrites what is wanted, so that
// a newer wish still in the queue wins. The queue has no lock of its own; RigReceiver guards its
// shared one with its mutex.
bool WantedQueue::holds(RigOpKind kind) const {
  for (const RigOp& op : ops_) {
    if (op.kind == kind) return true;
  }
  return false;
}

std::optional<RigOp> WantedQueue::pop() {
  if (ops_.empty()) return std::nullopt;
  RigOp op = ops_.front();
  ops_.pop_front();
  return op;
}

}  // namespace meridan
