// The receiver's command language: CommandMemory, send_command and resend_settings. This is
// the only place a command reaches the serial line.
#pragma once

#include <string>
#include <string_view>

#include "link/receiver.h"
#include "platform/message_sink.h"
#include "platform/platform.h"

namespace meridan {

// The last command sent for each remembered letter, complete with its letter.
struct CommandMemory {
  std::string a = "A0";
  std::string b = "B0";
  std::string c = "C001";
  std::string d = "D4";
  std::string e = "E1";
  std::string f = "F00113000";
  std::string g = "G0";
  std::string i = "I0";

  // The slot of a letter, or nullptr for a letter that is not remembered.
  std::string* slot(char letter);
};

class Link {
 public:
  // Messages about a failing line go to `messages`, as failures.
  Link(SerialDevice& device, MessageSink& messages) : device_(device), messages_(messages) {}

  CommandMemory& memory() { return memory_; }
  const CommandMemory& memory() const { return memory_; }

  // Remembers the command in its letter's slot (A-G, I), or re-sends the settings after an H
  // command; any other letter goes out unremembered.
  void send_command(std::string_view command);
  // Sends slots A, B, D, F, G and I again, in that order; empty slots send nothing.
  void resend_settings();
  // From now on commands go to `receiver` instead of the serial line (nullptr: the line).
  void set_receiver(Receiver* receiver) { receiver_ = receiver; }
  Receiver* receiver() const { return receiver_; }

 private:
  // Writes the text (nothing when empty) and tells the user when the line failed or came
  // back.
  void send_string(std::string_view text);

  SerialDevice& device_;
  MessageSink& messages_;
  CommandMemory memory_;
  Receiver* receiver_ = nullptr;
};

}  // namespace meridan
