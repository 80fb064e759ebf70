// A receiver reached through a backend of its own instead of the serial line: the commands the
// link hands it, and what the receiver reports back into the pass.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_sink.h"

namespace meridan {

struct ReceiverReport {
  enum class Kind {
    frequency,    // the receiver is on `hz` (its knob was turned, or another program tuned it)
    mode,         // the receiver is in mode button `mode` (1..7), with `passband_hz` (0: not said)
    setting,      // the receiver was set to the panel command `text` (a bandwidth, AGC or
                  // attenuator command) other than by the panel: a recalled channel
    message,      // `text` for the message line, in `tone`
    strength,     // the signal strength is `db` over S9 (calibrated); `request` is the number
                  // request_strength was given, 0 for a reading of the read-back
    no_strength,  // the reading asked for as `request` could not be taken
    tuned,        // what was sent before request_tuned(`request`) has reached the receiver
  };
  Kind kind = Kind::message;
  long long hz = 0;
  int mode = 0;
  long passband_hz = 0;
  std::string text;
  MessageTone tone = MessageTone::failure;
  double db = 0.0;
  std::uint64_t request = 0;
  // A message saying that the receiver could not be reached (it is tried again), or that it
  // now answers.
  bool unreachable = false;
  bool reached = false;
};

class Receiver {
 public:
  virtual ~Receiver() = default;
  // Begins serving the receiver (a thread of its own, say); called once, after the first
  // commands were sent. Calling it again does nothing.
  virtual void start() {}
  // Takes one command exactly as send_command hands it on (a letter and digits). Never waits
  // for the receiver.
  virtual void send(std::string_view command) = 0;
  // Ends a group of commands sent together (one pass): a channel command with no store
  // behind it is a recall.
  virtual void commit() = 0;
  // What the receiver reported since the last call, oldest first.
  virtual std::vector<ReceiverReport> take_reports() = 0;
  // A descriptor that is readable while reports wait, for the wait between passes; -1 if none.
  virtual int wake_fd() const = 0;
  // Asks for one reading of the signal strength, taken once what was sent before has reached
  // the receiver, and answered with a strength (or no_strength) report carrying `request`
  // (not 0). Never waits. False when this receiver reads no strength at all (the serial line).
  virtual bool request_strength(std::uint64_t /*request*/) { return false; }
  // Asks to be told (a tuned report carrying `request`) once what was sent before has reached
  // the receiver: a scan's settle time starts then. False when this receiver cannot tell.
  virtual bool request_tuned(std::uint64_t /*request*/) { return false; }
  // Whether request_strength can be answered at all (false for the serial line).
  virtual bool reads_strength() const { return false; }
  // Ends the receiver's work once the run is over, sending what still waits, and waits for it
  // at most `limit`. False when it has not ended by then (a rig that does not answer holds it):
  // it must then be left to the end of the process.
  virtual bool stop_within(std::chrono::milliseconds /*limit*/) { return true; }
};

}  // namespace meridan
