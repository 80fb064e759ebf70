// The bounded schedule reader.
#include "import/bounded_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/unique_fd.h"

namespace meridan {

BoundedRead read_bounded(const std::string& path, std::size_t byte_limit, std::size_t line_limit) {
  // Opened without blocking, so a FIFO that no one writes to cannot hold the open (a read of it
  // then ends at once); reads block again, so a slow writer such as a download is waited for.
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return {std::nullopt, std::strerror(errno)};
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) {
    return {std::nullopt, std::strerror(errno)};
  }
  std::string bytes;
  char chunk[1 << 16];
  std::size_t line_length = 0;
  std::size_t line_number = 1;
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {std::nullopt, std::strerror(errno)};
    }
    if (got == 0) break;
    const auto count = static_cast<std::size_t>(got);
    // Check the chunk before keeping it, so memory never grows past the bounds.
    for (std::size_t i = 0; i < count; ++i) {
      if (chunk[i] == '\n') {
        line_length = 0;
        ++line_number;
      } else if (++line_length > line_limit) {
        return {std::nullopt, "line " + std::to_string(line_number) + " is longer than " +
                                  std::to_string(line_limit) + " bytes, which no schedule has"};
      }
    }
    if (bytes.size() + count > byte_limit) {
      return {std::nullopt, "it is larger than " + std::to_string(byte_limit >> 20) +
                                " MB, which no schedule is"};
    }
    bytes.append(chunk, count);
  }
  return {std::move(bytes), {}};
}

}  // namespace meridan
