// PosixSerialDevice: opening, configuring, locking and writing a Linux tty.
//
// The termios2 interface is used throughout (instead of <termios.h>, whose definitions clash
// with it) so that speeds without a B constant can be set with BOTHER.
#include "platform/posix_serial.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace meridan {

namespace {

struct StandardSpeed {
  long bits_per_second;
  unsigned int code;
};

constexpr StandardSpeed kStandardSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},   {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600}, {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200},
};

SerialOpenStatus status_for_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
      return SerialOpenStatus::not_found;
    case EACCES:
    case EPERM:
      return SerialOpenStatus::permission_denied;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialOpenStatus::busy;
    default:
      return SerialOpenStatus::failed;
  }
}

// Raw 8N1, no flow control, receiver enabled, modem lines ignored, at the given speed.
void make_raw(termios2& tio, long bits_per_second) {
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &=
      ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  unsigned int code = BOTHER;
  for (const StandardSpeed& speed : kStandardSpeeds) {
    if (speed.bits_per_second == bits_per_second) code = speed.code;
  }
  tio.c_cflag |= code;
  tio.c_ispeed = static_cast<speed_t>(bits_per_second);
  tio.c_ospeed = static_cast<speed_t>(bits_per_second);
}

// " (the device belongs to group NAME)", so the user learns which group to join.
std::string owning_group_note(const std::string& path) {
  struct stat entry {};
  if (::stat(path.c_str(), &entry) != 0) return "";
  group found{};
  group* result = nullptr;
  std::array<char, 4096> buffer{};
  if (::getgrgid_r(entry.st_gid, &found, buffer.data(), buffer.size(), &result) != 0 ||
      result == nullptr) {
    return "";
  }
  return std::string(" (the device belongs to group ") + result->gr_name + ")";
}

}  // namespace

std::string serial_device_path(int port_number) {
  const std::string local = "./COM" + std::to_string(port_number);
  struct stat entry {};
  if (::lstat(local.c_str(), &entry) == 0) return local;
  return "/dev/ttyS" + std::to_string(port_number - 1);
}

PosixSerialDevice::PosixSerialDevice(TimeSource now) : now_(std::move(now)) {}

PosixSerialDevice::~PosixSerialDevice() {
  drop_device();
}

SerialOpenResult PosixSerialDevice::open(int port_number, long bits_per_second) {
  drop_device();
  port_number_ = port_number;
  speed_ = bits_per_second;
  // Reopening after a failure uses the same device: a vanished ./COMn link must not send
  // the commands to /dev/ttyS{n-1} instead.
  path_ = serial_device_path(port_number);
  const SerialOpenResult result = open_device();
  // A port that never opened counts as failed, so a later successful write says restored.
  failed_ = result.status != SerialOpenStatus::ok;
  if (failed_) last_attempt_ = now_();
  return result;
}

SerialOpenResult PosixSerialDevice::open_device() {
  SerialOpenResult result;
  result.device = path_;
  if (speed_ <= 0) {
    result.status = SerialOpenStatus::bad_speed;
    return result;
  }
  // Non-blocking only for the open itself, so a port waiting for carrier cannot hold us.
  UniqueFd fd(::open(result.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  const auto fail = [&](SerialOpenStatus status, int error) {
    result.status = status;
    result.detail = std::strerror(error);
    fd.reset();
    return result;
  };
  if (!fd.valid()) {
    const int error = errno;
    fail(status_for_errno(error), error);
    if (result.status == SerialOpenStatus::permission_denied) {
      result.detail += owning_group_note(result.device);
    }
    return result;
  }
  termios2 tio{};
  if (::ioctl(fd.get(), TCGETS2, &tio) != 0) {
    const int error = errno;
    fail(SerialOpenStatus::failed, error);
    if (error == ENOTTY) result.detail = "not a serial device";
    return result;
  }
  // Ours alone: TIOCEXCL keeps other (unprivileged) openers out, the lock stops a second copy
  // of this program even when run as root.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return fail(status_for_errno(errno), errno);
  if (::ioctl(fd.get(), TIOCEXCL) != 0) return fail(SerialOpenStatus::failed, errno);
  make_raw(tio, speed_);
  if (::ioctl(fd.get(), TCSETS2, &tio) != 0) {
    const int error = errno;
    return fail(error == EINVAL ? SerialOpenStatus::bad_speed : SerialOpenStatus::failed, error);
  }
  // The descriptor stays non-blocking: writes wait in poll, with a time limit, so a line
  // that stops draining cannot hold the program.
  fd_ = std::move(fd);
  stalled_ = false;
  unsent_.clear();
  return result;
}

SerialWriteStatus PosixSerialDevice::write(std::string_view bytes) {
  bool reopened = false;
  if (!fd_.valid()) {
    // Gone (or never opened): try again only once a second, so a drag over the dial does not
    // spend its time on a device that is not there.
    if (port_number_ == 0) return SerialWriteStatus::lost;
    const auto now = now_();
    if (now - last_attempt_ < std::chrono::seconds(1)) return SerialWriteStatus::lost;
    last_attempt_ = now;
    if (open_device().status != SerialOpenStatus::ok) return SerialWriteStatus::lost;
    reopened = true;
  }
  const SerialWriteStatus status = write_open(bytes);
  if (status == SerialWriteStatus::lost) {
    drop_device();
    failed_ = true;
    last_attempt_ = now_();
    return status;
  }
  if (status == SerialWriteStatus::sent && reopened && failed_) {
    failed_ = false;
    return SerialWriteStatus::restored;
  }
  return status;
}

SerialWriteStatus PosixSerialDevice::write_open(std::string_view bytes) {
  using Clock = std::chrono::steady_clock;
  const bool was_stalled = stalled_;
  if (stalled_) {
    // Nothing new goes out until the line has taken everything before it.
    std::string_view rest = unsent_;
    const Outcome tail = write_until(rest, Clock::now());
    if (tail == Outcome::failed) return SerialWriteStatus::lost;
    unsent_ = std::string(rest);
    if (!unsent_.empty() || output_queued()) return SerialWriteStatus::stalled;
  }
  std::string_view rest = bytes;
  // Once stalled, a command goes out only when the line takes it at once.
  const Outcome written =
      write_until(rest, was_stalled ? Clock::now() : Clock::now() + kWriteTimeout);
  if (written == Outcome::failed) return SerialWriteStatus::lost;
  if (written == Outcome::timed_out) {
    // What was taken of the command stays taken; the rest goes first when the line moves.
    if (was_stalled && rest.size() == bytes.size()) return SerialWriteStatus::stalled;
    unsent_ = std::string(rest);
    stalled_ = true;
    return SerialWriteStatus::stalled;
  }
  const Outcome drained = drain_until(Clock::now() + kWriteTimeout);
  if (drained == Outcome::failed) return SerialWriteStatus::lost;
  if (drained == Outcome::timed_out) {
    stalled_ = true;
    return SerialWriteStatus::stalled;
  }
  stalled_ = false;
  return was_stalled ? SerialWriteStatus::restored : SerialWriteStatus::sent;
}

PosixSerialDevice::Outcome PosixSerialDevice::write_until(std::string_view& rest,
                                                          Deadline deadline) {
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_.get(), rest.data(), rest.size());
    if (written > 0) {
      rest.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return Outcome::failed;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Outcome::timed_out;
    pollfd room{fd_.get(), POLLOUT, 0};
    if (::poll(&room, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
      return Outcome::failed;
    }
  }
  return Outcome::done;
}

bool PosixSerialDevice::output_queued() {
  int queued = 0;
  return ::ioctl(fd_.get(), TIOCOUTQ, &queued) == 0 && queued > 0;
}

PosixSerialDevice::Outcome PosixSerialDevice::drain_until(Deadline deadline) {
  // The bytes still queued are waited for in steps of the time they take on the line, so a
  // stopped line is given up at the deadline instead of in tcdrain, which never returns.
  for (;;) {
    int queued = 0;
    if (::ioctl(fd_.get(), TIOCOUTQ, &queued) != 0) return Outcome::failed;
    if (queued <= 0) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return Outcome::timed_out;
    const auto on_line = std::chrono::microseconds(static_cast<long long>(queued) * 10'000'000LL /
                                                   std::max(speed_, 1L));
    const auto step = std::min<std::chrono::steady_clock::duration>(
        std::max<std::chrono::steady_clock::duration>(on_line, std::chrono::milliseconds(1)),
        deadline - now);
    std::this_thread::sleep_for(step);
  }
  // The queue is empty: what is left is the transmitter's last character.
  while (::ioctl(fd_.get(), TCSBRK, 1) != 0) {
    if (errno != EINTR) return Outcome::failed;
  }
  return Outcome::done;
}

void PosixSerialDevice::drop_device() {
  fd_.reset();
}

}  // namespace meridan
