// Opening regular files without ever waiting on a FIFO or a device, and the rule for links.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/unique_fd.h"

namespace meridan {

namespace {

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_null_device(const struct stat& entry) {
  struct stat null_device {};
  return S_ISCHR(entry.st_mode) && ::stat("/dev/null", &null_device) == 0 &&
         S_ISCHR(null_device.st_mode) && entry.st_rdev == null_device.st_rdev;
}

Result<LinkEnd> refused(std::string why) {
  return Result<LinkEnd>::refused(std::move(why));
}

// procfs and sysfs files look regular but are the kernel's: some wait on a read for ever.
bool on_kernel_file_system(int fd) {
  struct statfs system {};
  if (::fstatfs(fd, &system) != 0) return false;
  return system.f_type == PROC_SUPER_MAGIC || system.f_type == SYSFS_MAGIC ||
         system.f_type == DEBUGFS_MAGIC || system.f_type == TRACEFS_MAGIC;
}

// What an entry that is no regular file is, in a few words.
std::string kind_reason(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "It is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "It is a device, not a file";
  return "It is no regular file";
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct OpenedFile {
  OpenStatus status = OpenStatus::missing;
  File file;        // when opened: open for binary reading
  std::string why;  // for refused: a sentence without its full stop
};

OpenedFile refused_file(std::string why) {
  return OpenedFile{OpenStatus::refused, nullptr, std::move(why)};
}

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

void take_stamp(FileState& state, const struct stat& status) {
  state.device = status.st_dev;
  state.inode = status.st_ino;
  state.size = status.st_size;
  state.modified_ns = nanoseconds(status.st_mtim);
  state.changed_ns = nanoseconds(status.st_ctim);
}

// The coarse clock is the one file systems stamp their files with.
std::int64_t coarse_now_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return nanoseconds(now);
}

}  // namespace

Result<LinkEnd> follow_folder_links(const std::string& folder) {
  const uid_t user = ::geteuid();
  std::string path = folder;
  bool through_link = false;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
      if (!through_link) return LinkEnd{LinkStatus::none, path};
      return refused("is a link to nothing");
    }
    if (!S_ISLNK(entry.st_mode)) {
      if (!through_link) return LinkEnd{LinkStatus::none, path};
      if (!S_ISDIR(entry.st_mode)) return refused("is a link to no folder");
      if (entry.st_uid != user) return refused("is a link to another user's folder");
      return LinkEnd{LinkStatus::followed, path};
    }
    if (entry.st_uid != user) return refused("is another user's link");
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) return refused("is a link that cannot be read");
    const std::string link(buffer.data(), static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : directory_of(path) + "/" + link;
    through_link = true;
  }
  return refused("is a chain of too many links");
}

Result<LinkEnd> follow_links(const std::string& start) {
  const uid_t user = ::geteuid();
  // The folder decides where the file is as much as a link of the file's own would.
  const std::string folder = directory_of(start);
  if (folder != "." && folder != "/") {
    const Result<LinkEnd> folder_end = follow_folder_links(folder);
    if (!folder_end) return refused("Its folder " + folder_end.reason());
  }
  std::string path = start;
  bool through_link = false;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
      if (!through_link) return LinkEnd{LinkStatus::none, path};
      return refused("It is a link to nothing");
    }
    if (!S_ISLNK(entry.st_mode)) {
      if (is_null_device(entry)) return LinkEnd{LinkStatus::null_device, path};
      if (!through_link) return LinkEnd{LinkStatus::none, path};
      if (!S_ISREG(entry.st_mode)) return refused("It is a link to no regular file");
      if (entry.st_uid != user) return refused("It is a link to another user's file");
      return LinkEnd{LinkStatus::followed, path};
    }
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length <= 0) return refused("It is a link that cannot be read");
    const std::string link(buffer.data(), static_cast<std::size_t>(length));
    std::string next = link.front() == '/' ? link : directory_of(path) + "/" + link;
    // A link to /dev/null sends the contents nowhere, whoever made it: nothing can come of it.
    struct stat end {};
    if (::stat(next.c_str(), &end) == 0 && is_null_device(end)) {
      return LinkEnd{LinkStatus::null_device, next};
    }
    if (entry.st_uid != user) return refused("It is a link of another user");
    through_link = true;
    path = std::move(next);
  }
  return refused("It is a chain of too many links");
}

namespace {

// Opens the file for reading, telling a name with nothing behind it from one that is there but
// refused, with the reason (the system's, or the rule's); `state`, when given, gets how the
// file stood on disk.
OpenedFile try_open_regular_file(const std::string& path, FileState* state) {
  const Result<LinkEnd> followed = follow_links(path);
  if (!followed) return refused_file(followed.reason());
  const LinkEnd& end = *followed;
  if (end.status == LinkStatus::null_device) return OpenedFile{OpenStatus::null_device, {}, {}};
  // A device is not even opened: opening some of them does something.
  struct stat before {};
  if (::stat(end.path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    return refused_file(kind_reason(before.st_mode));
  }
  // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; O_NOFOLLOW opens the
  // end of the chain just checked, not a link put there since.
  UniqueFd fd(::open(end.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ENOENT && end.status == LinkStatus::none) {
      if (state) {
        state->kind = FileState::Kind::absent;
        state->end = end.path;
      }
      return OpenedFile{};
    }
    return refused_file(std::strerror(error));
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) return refused_file(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return refused_file(kind_reason(status.st_mode));
  if (on_kernel_file_system(fd.get())) return refused_file("It is one of the kernel's files");
  // The stream owns the descriptor once it is made.
  File file(::fdopen(fd.get(), "rb"));
  if (!file) return refused_file(std::strerror(errno));
  fd.release();
  if (state) {
    state->kind = FileState::Kind::regular;
    state->end = end.path;
    take_stamp(*state, status);
  }
  return OpenedFile{OpenStatus::opened, std::move(file), {}};
}

}  // namespace

Result<std::string> read_regular_file(const std::string& path, std::size_t limit) {
  FileRead read = read_regular_file_with_state(path, limit);
  if (read.status == OpenStatus::missing)
    return Result<std::string>::refused(std::strerror(ENOENT));
  if (read.status == OpenStatus::null_device) {
    return Result<std::string>::refused("It is a link to the null device, which holds nothing");
  }
  if (read.cut) {
    return Result<std::string>::refused("It is larger than " + std::to_string(limit) + " bytes");
  }
  if (!read.complete) return Result<std::string>::refused(std::move(read.why));
  return std::move(*read.bytes);
}

FileRead read_regular_file_with_state(const std::string& path, std::size_t limit) {
  FileRead read;
  const std::int64_t began = coarse_now_ns();
  OpenedFile opened = try_open_regular_file(path, &read.state);
  read.status = opened.status;
  read.why = std::move(opened.why);
  const File& file = opened.file;
  if (!file) return read;
  std::string bytes;
  std::array<char, 65536> buffer;
  // One byte past the limit is asked for, to tell a file of exactly `limit` bytes from a longer
  // one.
  for (;;) {
    const std::size_t room = limit - bytes.size();
    const std::size_t wanted = room >= buffer.size() ? buffer.size() : room + 1;
    const std::size_t got = std::fread(buffer.data(), 1, wanted, file.get());
    if (got == 0) break;
    if (got > room) {
      bytes.append(buffer.data(), room);
      read.cut = true;
      break;
    }
    bytes.append(buffer.data(), got);
  }
  const bool failed = std::ferror(file.get()) != 0;
  if (failed) read.why = std::strerror(errno);
  read.complete = !failed && !read.cut;
  read.bytes = std::move(bytes);
  if (!read.complete) read.state.kind = FileState::Kind::other;
  read.state.settled = read.state.changed_ns < began && read.state.modified_ns < began;
  return read;
}

bool file_unchanged(const std::string& path, const FileState& before) {
  if (before.kind == FileState::Kind::other) return false;
  const Result<LinkEnd> followed = follow_links(path);
  if (!followed) return false;
  const LinkEnd& end = *followed;
  if (end.status != LinkStatus::none && end.status != LinkStatus::followed) return false;
  if (end.path != before.end) return false;
  struct stat status {};
  if (::lstat(end.path.c_str(), &status) != 0) {
    return errno == ENOENT && before.kind == FileState::Kind::absent &&
           end.status == LinkStatus::none;
  }
  if (before.kind != FileState::Kind::regular || !before.settled || !S_ISREG(status.st_mode)) {
    return false;
  }
  FileState now;
  take_stamp(now, status);
  return now.device == before.device && now.inode == before.inode && now.size == before.size &&
         now.modified_ns == before.modified_ns && now.changed_ns == before.changed_ns;
}

}  // namespace meridan
