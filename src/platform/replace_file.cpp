// Atomic replacement of a file: temporary file, fsync, rename.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/fd_write.h"

namespace meridan {

namespace {

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a fresh temporary file beside path. Mode 0666 lets the umask decide, as creating the
// file directly would; an existing file's permission bits are kept instead.
int open_temporary(const std::string& path, std::string& temp_path) {
  mode_t mode = 0666;
  struct stat old_file {};
  const bool keep_mode = ::stat(path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode);
  if (keep_mode) mode = old_file.st_mode & 07777;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      if (keep_mode) ::fchmod(fd, mode);  // the umask must not narrow it
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The file a rewrite must replace: the end of the chain of symbolic links, if any, so the
// link itself stays in place.
std::string replacement_target(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return path;
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) return path;
    std::string link(buffer.data(), static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : directory_of(path) + "/" + link;
  }
  return path;
}

}  // namespace

bool replace_file_contents(const std::string& name, std::string_view contents) {
  const std::string path = replacement_target(name);
  // The file is replaced, not written into, so its own permissions would not stop the
  // rewrite: one the user may not write is left alone, as opening it for writing would.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
  std::string temp_path;
  const int fd = open_temporary(path, temp_path);
  if (fd < 0) return false;
  const bool written = write_all(fd, contents) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp_path.c_str(), path.c_str()) != 0) {
    ::unlink(temp_path.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory; a failure here loses nothing.
  const int dir = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace meridan
