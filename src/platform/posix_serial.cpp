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

SerialOpenFailure failure_for_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
      return SerialOpenFailure::not_found;
    case EACCES:
    case EPERM:
      return SerialOpenFailure::permission_denied;
    case EBUSY:
    case EWOULDBLOCK:
      return SerialOpenFailure::busy;
    default:
      return SerialOpenFailure::failed;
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

SerialOpening PosixSerialDevice::open(int port_number, long bits_per_second) {
  drop_device();
  port_number_ = port_number;
  speed_ = bits_per_second;
  // Reopening after a failure uses the same device: a vanished ./COMn link must not send
  // the commands to /dev/ttyS{n-1} instead.
  path_ = serial_device_path(port_number);
  SerialOpening result = open_device();
  // A port that never opened counts as failed, so a later successful write says restored.
  failed_ = !result;
  if (failed_) last_attempt_ = now_();
  return result;
}

SerialOpening PosixSerialDevice::open_device() {
  const auto refused = [&](SerialOpenFailure kind, std::string words) {
    return SerialOpening::refused(std::move(words), SerialRefusal{kind, path_});
  };
  if (speed_ <= 0) return refused(SerialOpenFailure::bad_speed, "");
  // Non-blocking only for the open itself, so a port waiting for carrier cannot hold us.
  UniqueFd fd(::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    const SerialOpenFailure kind = failure_for_errno(error);
    std::string words = std::strerror(error);
    if (kind == SerialOpenFailure::permission_denied) words += owning_group_note(path_);
    return refused(kind, std::move(words));
  }
  termios2 tio{};
  if (::ioctl(fd.get(), TCGETS2, &tio) != 0) {
    const int error = errno;
    return refused(SerialOpenFailure::failed,
                   error == ENOTTY ? "not a serial device" : std::strerror(error));
  }
  // Ours alone: TIOCEXCL keeps other (unprivileged) openers out, the lock stops a second copy
  // of this program even when run as root.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    return refused(failure_for_errno(error), std::strerror(error));
  }
  if (::ioctl(fd.get(), TIOCEXCL) != 0)
    return refused(SerialOpenFailure::failed, std::strerror(errno));
  make_raw(tio, speed_);
  if (::ioctl(fd.get(), TCSETS2, &tio) != 0) {
    const int error = errno;
    return refused(error == EINVAL ? SerialOpenFailure::bad_speed : SerialOpenFailure::failed,
                   std::strerror(error));
  }
  // The descriptor stays non-blocking: writes wait in poll, with a time limit, so a line
  // that stops draining cannot hold the program.
  fd_ = std::move(fd);
  stalled_ = false;
  unsent_.clear();
  return SerialPort{path_};
}

bool PosixSerialDevice::reopen_if_gone(bool& reopened) {
  reopened = false;
  if (fd_.valid()) return true;
  // Gone (or never opened): try again only once a second, so a drag over the dial does not
  // spend its time on a device that is not there.
  if (port_number_ == 0) return false;
  const auto now = now_();
  if (now - last_attempt_ < std::chrono::seconds(1)) return false;
  last_attempt_ = now;
  if (!open_device()) return false;
  reopened = true;
  return true;
}

SerialWriteStatus PosixSerialDevice::write(std::string_view bytes) {
  bool reopened = false;
  if (!reopen_if_gone(reopened)) return SerialWriteStatus::lost;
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
  // What a write without waiting left for the tty goes first.
  std::string joined;
  if (!held_.empty()) {
    joined = std::move(held_) + std::string(bytes);
    held_.clear();
    bytes = joined;
  }
  // This write waits until its bytes have left (or stalls, which it handles itself).
  busy_until_ = {};
  confirmed_ = true;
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

bool PosixSerialDevice::write_now(std::string_view& rest) {
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_.get(), rest.data(), rest.size());
    if (written > 0) {
      rest.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    return written < 0 && errno == EAGAIN;
  }
  return true;
}

std::chrono::steady_clock::duration PosixSerialDevice::on_line(long long bytes) const {
  return std::chrono::microseconds(bytes * 10'000'000LL / std::max(speed_, 1L));
}

SerialWriteStatus PosixSerialDevice::lose_device() {
  drop_device();
  held_.clear();
  busy_until_ = {};
  confirmed_ = true;
  behind_ = false;
  line_stalled_ = false;
  failed_ = true;
  last_attempt_ = now_();
  return SerialWriteStatus::lost;
}

SerialLineState PosixSerialDevice::line_state(bool waited) {
  using Clock = std::chrono::steady_clock;
  SerialLineState state;
  // A device that is gone takes the command: start_write says it is lost or reopens it.
  if (!fd_.valid()) return state;
  const auto now = Clock::now();
  const auto stalled_now = [&] {
    if (!line_stalled_ && now - last_progress_ >= kWriteTimeout) {
      line_stalled_ = true;
      state.news = SerialWriteStatus::stalled;
    }
  };
  if (!held_.empty()) {
    std::string_view rest = held_;
    if (!write_now(rest)) {
      state.news = lose_device();
      return state;
    }
    if (rest.size() < held_.size()) last_progress_ = now;
    held_ = std::string(rest);
    if (!held_.empty()) {
      stalled_now();
      state.free = false;
      state.free_at = now + std::max<Clock::duration>(on_line(1), std::chrono::milliseconds(5));
      return state;
    }
  }
  if (now < busy_until_) {
    state.free = false;
    state.free_at = busy_until_;
    return state;
  }
  // The speed's estimate is trusted between two askings of the tty, which come only while
  // commands wait, and on every wake once the tty was found behind it.
  if (waited && !confirmed_ && (behind_ || now - last_asked_ >= kAskEvery)) {
    last_asked_ = now;
    int queued = 0;
    if (::ioctl(fd_.get(), TIOCOUTQ, &queued) == 0 && queued > 0) {
      if (last_queued_ < 0 || queued < last_queued_) last_progress_ = now;
      last_queued_ = queued;
      behind_ = true;
      stalled_now();
      busy_until_ = now + std::max<Clock::duration>(on_line(queued), std::chrono::milliseconds(1));
      state.free = false;
      state.free_at = busy_until_;
      return state;
    }
    behind_ = false;
    confirmed_ = true;
  }
  if (line_stalled_) {
    line_stalled_ = false;
    state.news = SerialWriteStatus::restored;
  }
  return state;
}

SerialWriteStatus PosixSerialDevice::start_write(std::string_view bytes) {
  bool reopened = false;
  if (!reopen_if_gone(reopened)) return SerialWriteStatus::lost;
  std::string_view rest = bytes;
  if (!held_.empty()) {
    // Never called so, as the line is not free; kept whole and in order all the same.
    held_ += bytes;
    rest = {};
  } else if (!write_now(rest)) {
    return lose_device();
  }
  const auto now = std::chrono::steady_clock::now();
  if (held_.empty()) held_ = std::string(rest);
  busy_until_ = std::max(busy_until_, now) + on_line(static_cast<long long>(bytes.size()));
  last_progress_ = now;
  last_queued_ = -1;
  confirmed_ = false;
  if (reopened && failed_) {
    failed_ = false;
    return SerialWriteStatus::restored;
  }
  return SerialWriteStatus::sent;
}

SerialWriteStatus PosixSerialDevice::drain() {
  using Clock = std::chrono::steady_clock;
  if (!fd_.valid()) return SerialWriteStatus::sent;
  const auto deadline = Clock::now() + kWriteTimeout;
  std::string_view rest = held_;
  const Outcome written = write_until(rest, deadline);
  held_ = std::string(rest);
  if (written == Outcome::failed) return lose_device();
  if (written == Outcome::timed_out) return SerialWriteStatus::stalled;
  // What the tty took is on the line for the time its speed gives, then its count tells.
  if (busy_until_ > Clock::now()) std::this_thread::sleep_until(std::min(busy_until_, deadline));
  const Outcome drained = drain_until(deadline);
  if (drained == Outcome::failed) return lose_device();
  confirmed_ = drained == Outcome::done;
  return drained == Outcome::done ? SerialWriteStatus::sent : SerialWriteStatus::stalled;
}

void PosixSerialDevice::drop_device() {
  fd_.reset();
}

}  // namespace meridan
