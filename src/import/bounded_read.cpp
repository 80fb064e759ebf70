// The bounded schedule reader.
#include "import/bounded_read.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/unique_fd.h"

namespace meridan {

namespace {

// procfs, sysfs and their kin serve the kernel's files, which look regular but may wait on a
// read for ever (/proc/kmsg) or have a side effect.
bool is_kernel_file_system(const struct statfs& system) {
  return system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC ||
         system.f_type == DEBUGFS_MAGIC || system.f_type == TRACEFS_MAGIC;
}
constexpr std::string_view kKernelFile = "it is one of the kernel's files, not a schedule";

// A schedule is a file or comes through a pipe (a download fed to the import); anything else
// (a device, a folder, the kernel's files) is refused before it is read.
std::optional<std::string> refusal(const struct stat& entry) {
  if (S_ISREG(entry.st_mode) || S_ISFIFO(entry.st_mode)) return std::nullopt;
  if (S_ISDIR(entry.st_mode)) return std::strerror(EISDIR);
  if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode)) return "it is a device, not a file";
  return "it is no file";
}

}  // namespace

Result<std::string> read_bounded(const std::string& path, std::size_t byte_limit,
                                 std::size_t line_limit, std::chrono::milliseconds patience) {
  using Read = Result<std::string>;
  // A device is not even opened: opening some of them does something.
  struct stat entry {};
  if (::stat(path.c_str(), &entry) == 0) {
    if (auto refused = refusal(entry)) return Read::refused(*refused);
  }
  struct statfs system {};
  if (::statfs(path.c_str(), &system) == 0 && is_kernel_file_system(system)) {
    return Read::refused(std::string(kKernelFile));
  }
  // Opened without blocking, so a FIFO that no one writes to cannot hold the open (a read of it
  // then ends at once); the reads stay non-blocking, and a pipe whose writer sends nothing
  // for the whole patience is refused, while a slow writer such as a download is waited for.
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return Read::refused(std::strerror(errno));
  if (::fstat(file.get(), &entry) != 0) return Read::refused(std::strerror(errno));
  if (auto refused = refusal(entry)) return Read::refused(*refused);
  if (::fstatfs(file.get(), &system) == 0 && is_kernel_file_system(system)) {
    return Read::refused(std::string(kKernelFile));
  }
  std::string bytes;
  char chunk[1 << 16];
  std::size_t line_length = 0;
  std::size_t line_number = 1;
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait{file.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(patience.count()));
        if (ready == 0) {
          const long long ms = patience.count();
          return Read::refused(
              "nothing came through it for " +
              (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms"));
        }
        if (ready < 0 && errno != EINTR) return Read::refused(std::strerror(errno));
        continue;
      }
      return Read::refused(std::strerror(errno));
    }
    if (got == 0) break;
    const auto count = static_cast<std::size_t>(got);
    // Check the chunk before keeping it, so memory never grows past the bounds.
    for (std::size_t i = 0; i < count; ++i) {
      if (chunk[i] == '\n') {
        line_length = 0;
        ++line_number;
      } else if (++line_length > line_limit) {
        return Read::refused("line " + std::to_string(line_number) + " is longer than " +
                             std::to_string(line_limit) + " bytes, which no schedule has");
      }
    }
    if (bytes.size() + count > byte_limit) {
      return Read::refused("it is larger than " + std::to_string(byte_limit >> 20) +
                           " MB, which no schedule is");
    }
    bytes.append(chunk, count);
  }
  return bytes;
}

}  // namespace meridan
