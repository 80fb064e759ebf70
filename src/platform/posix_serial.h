// The real serial device on a POSIX system: COMn mapped onto a tty, raw 8N1 at the asked
// speed, held exclusively, written with or without waiting (within a time limit), reopened
// after the device went away.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/unique_fd.h"

namespace meridan {

// The device a port number stands for: "./COMn" when the current directory holds an entry
// of that name (normally a link to the real device), else "/dev/ttyS{n-1}".
std::string serial_device_path(int port_number);

class PosixSerialDevice : public SerialDevice {
 public:
  using TimeSource = std::function<std::chrono::steady_clock::time_point()>;

  // `now` is the clock that paces reopening after a failure (tests pass their own).
  explicit PosixSerialDevice(TimeSource now = std::chrono::steady_clock::now);
  ~PosixSerialDevice() override;
  PosixSerialDevice(const PosixSerialDevice&) = delete;
  PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

  SerialOpening open(int port_number, long bits_per_second) override;
  // Returns lost at once while the device is gone; tries to open it again at most once a
  // second, and returns restored for the write that went out on the reopened device.
  // A line that takes no bytes for kWriteTimeout (the far end stopped reading) returns
  // stalled; until it moves again, later writes return stalled at once, sending nothing new
  // (what of a command was not taken goes first when it moves, so no command is cut), and the
  // first write that goes out then returns restored.
  SerialWriteStatus write(std::string_view bytes) override;

  // Without waiting: a command is handed to the tty at once and the line counts as busy for
  // the time its bytes take at the line's speed; only when commands wait for it, and that time
  // is over, is the tty asked (TIOCOUTQ, at most every kAskEvery unless it was found behind)
  // whether it really sent them. No byte leaving for kWriteTimeout is a stall, said once; the
  // next command the line takes is said as restored.
  SerialLineState line_state(bool waited) override;
  SerialWriteStatus start_write(std::string_view bytes) override;
  SerialWriteStatus drain() override;

  static constexpr std::chrono::seconds kWriteTimeout{2};
  static constexpr std::chrono::milliseconds kAskEvery{250};

 private:
  enum class Outcome { done, timed_out, failed };
  using Deadline = std::chrono::steady_clock::time_point;

  SerialOpening open_device();
  // True when the device is open, opening it again (once a second at most) when it is gone;
  // `reopened` says it was opened just now.
  bool reopen_if_gone(bool& reopened);
  SerialWriteStatus write_open(std::string_view bytes);
  // Writes what the line takes of `rest` until the deadline; `rest` keeps what was not taken.
  Outcome write_until(std::string_view& rest, Deadline deadline);
  // Waits until the bytes have left (tcdrain), until the deadline.
  Outcome drain_until(Deadline deadline);
  bool output_queued();
  void drop_device();
  // Writes what the tty takes of `rest` now; `rest` keeps the remainder.
  bool write_now(std::string_view& rest);
  // The time `bytes` characters take on the line, 10 bits each.
  std::chrono::steady_clock::duration on_line(long long bytes) const;
  // The device failed under a write without waiting.
  SerialWriteStatus lose_device();

  TimeSource now_;
  UniqueFd fd_;
  int port_number_ = 0;
  std::string path_;
  long speed_ = 0;
  bool failed_ = false;
  bool stalled_ = false;
  std::string unsent_;  // the part of a command the stalled line did not take
  std::chrono::steady_clock::time_point last_attempt_{};

  // Writing without waiting.
  std::string held_;  // what of the last command the tty had no room for yet
  std::chrono::steady_clock::time_point busy_until_{};  // its bytes are on the line till then
  std::chrono::steady_clock::time_point last_progress_{};
  int last_queued_ = -1;   // the tty's count when last asked; -1 not asked since the write
  bool confirmed_ = true;  // the tty said it has sent everything handed to it
  bool behind_ = false;    // the tty held bytes the speed says had left
  std::chrono::steady_clock::time_point last_asked_{};
  bool line_stalled_ = false;
};

}  // namespace meridan
