// The receiver's command language: CommandMemory, send_command and resend_settings. This is
// the only place a command reaches the serial line.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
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

  // The serial line never holds the pass: a command the busy line cannot take yet waits here,
  // in order. A newer frequency command sent on its own replaces a waiting one that was also
  // sent on its own (the stale one leaves the queue, the new one joins its end); a frequency
  // that is part of a re-send (and so of a store) is never replaced, nor is any other command.
  // Hands the line what waits, as far as it can take it now; called on every pass.
  void serve_line();
  // When the line is worth serving again: nullopt when nothing waits.
  std::optional<std::chrono::steady_clock::time_point> line_wake() const;
  // Sends everything that waits, waiting for the line (EXIT), and returns once it has left.
  void drain_line();
  // Commands waiting for the line.
  std::size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    std::string text;
    bool lone_frequency = false;
  };

  // Writes the text (nothing when empty), at once when the line is free, else queued, and
  // tells the user when the line failed or came back.
  void send_string(std::string_view text, bool lone_frequency = false);
  void report(SerialWriteStatus status);

  SerialDevice& device_;
  MessageSink& messages_;
  CommandMemory memory_;
  Receiver* receiver_ = nullptr;
  std::deque<Waiting> waiting_;
  std::chrono::steady_clock::time_point wake_at_{};
};

}  // namespace meridan
