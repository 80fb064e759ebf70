// The open, lock, read, write and fsync of an append.
#include "log/append_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/fd_write.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"

namespace meridan {

namespace {

// Another writer holds the lock for the time one append takes; one that holds it longer is
// not waited for.
constexpr auto kLockPatience = std::chrono::seconds(2);

Result<Appended> refused(std::string reason) {
  return Result<Appended>::refused(std::move(reason));
}

bool take_lock(int fd) {
  const auto give_up = std::chrono::steady_clock::now() + kLockPatience;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here: go on
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The file's `size` bytes, or nothing when they cannot all be read.
std::optional<std::string> read_all(int fd, off_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

Result<Appended> append_to_file(const std::string& path, const ComposeAppend& compose) {
  const Result<LinkEnd> end = follow_links(path);
  if (!end) return refused(end.reason());
  if (end->status == LinkStatus::null_device) return Appended::discarded;
  // O_NONBLOCK keeps the open from waiting for a FIFO's reader; O_NOFOLLOW opens the end of
  // the chain just checked, not a link put there since.
  UniqueFd fd(::open(end->path.c_str(),
                     O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd.valid()) return refused(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return refused(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return refused("It is no regular file");
  ::fcntl(fd.get(), F_SETFL, O_RDWR | O_APPEND);
  if (!take_lock(fd.get())) return refused("Another program is writing it");
  // The size under the lock: another writer may have added to it since the open.
  if (::fstat(fd.get(), &status) != 0) return refused(std::strerror(errno));
  const std::optional<std::string> now = read_all(fd.get(), status.st_size);
  if (!now) return refused("It cannot be read");
  const Result<std::string> bytes = compose(*now);
  if (!bytes) return refused(bytes.reason());
  int error = 0;
  if (!write_all(fd.get(), *bytes) || ::fsync(fd.get()) != 0) error = errno;
  if (error != 0) {
    // A record cut short by a full disk is taken off again.
    if (::ftruncate(fd.get(), status.st_size) == 0) ::fsync(fd.get());
    return refused(std::strerror(error));
  }
  if (const int closed = fd.close(); closed != 0) return refused(std::strerror(closed));
  return Appended::written;
}

}  // namespace meridan
