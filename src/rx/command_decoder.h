// Decoding of the receiver's command stream (a capital letter and its digits, nothing between
// commands) into the receiver's state, with one line of text for every command.
#pragma once

#include <string>
#include <vector>

namespace meridan {

// What the receiver has been told so far; -1 where nothing was said yet.
struct ReceiverState {
  int attenuator = -1;
  int bandwidth = -1;
  int channel = -1;
  int mode = -1;
  long frequency = -1;  // 10 Hz units
  int agc = -1;
  int remote = -1;
  int setting_i = -1;
};

// One command as the receiver took it, or a byte that belongs to no command.
struct DecodedCommand {
  std::string command;     // the letter and its digits; empty for a stray byte
  std::string text;        // "F00594903 → 5949.03 kHz"
  bool unchanged = false;  // a setting sent again with the value it already had
};

class CommandDecoder {
 public:
  // Takes bytes as they come off the line; returns every command completed by them (and every
  // byte that belongs to no command).
  std::vector<DecodedCommand> feed(std::string_view bytes);
  const ReceiverState& state() const { return state_; }

 private:
  DecodedCommand apply(const std::string& command);

  ReceiverState state_;
  std::string partial_;  // the command being read: its letter and the digits so far
};

}  // namespace meridan
