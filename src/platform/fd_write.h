// Writing a whole buffer to a file descriptor that blocks, through interrupted and short writes.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace meridan {

// False when the descriptor fails; the bytes written before the failure are gone.
inline bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace meridan
