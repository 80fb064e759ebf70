// The real serial device on a POSIX system: COMn mapped onto a tty, raw 8N1 at the asked
// speed, held exclusively, every write drained, reopened after the device went away.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/platform.h"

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

  SerialOpenResult open(int port_number, long bits_per_second) override;
  // Returns lost at once while the device is gone; tries to open it again at most once a
  // second, and returns restored for the write that went out on the reopened device.
  SerialWriteStatus write(std::string_view bytes) override;

 private:
  SerialOpenResult open_device();
  bool write_and_drain(std::string_view bytes);
  void drop_device();

  TimeSource now_;
  int fd_ = -1;
  int port_number_ = 0;
  std::string path_;
  long speed_ = 0;
  bool failed_ = false;
  std::chrono::steady_clock::time_point last_attempt_{};
};

}  // namespace meridan
