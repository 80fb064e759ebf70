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

class CommandDecoder {
 public:
  // Takes bytes as they come off the line; returns a line for every command completed by them
  // (and for every byte that belongs to no command).
  std::vector<std::string> feed(std::string_view bytes);
  const ReceiverState& state() const { return state_; }

 private:
  std::string apply(const std::string& command);

  ReceiverState state_;
  std::string partial_;  // the command being read: its letter and the digits so far
};

}  // namespace meridan
