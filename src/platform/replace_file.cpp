// Atomic replacement of a file: which links may be followed, the directory lock, the temporary
// file, fsync and rename.
#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/fd_write.h"
#include "platform/regular_file.h"
#include "platform/unique_fd.h"

namespace meridan {

namespace {

// Another writer of the directory holds the lock for the time one rewrite takes; one that
// holds it longer is not waited for.
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr std::string_view kTemporarySuffix = ".tmp";

Result<ReplaceStatus> failure(std::string reason) {
  return Result<ReplaceStatus>::refused(std::move(reason));
}

Result<ReplaceStatus> os_failure(int error) {
  return failure(std::strerror(error));
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lock every writer of this program takes on the directory of the file it rewrites. An
// unreadable directory cannot be locked; its files are written without the lock.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory)
      : fd_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

  // False when another writer kept the lock beyond our patience.
  bool take() {
    if (!fd_.valid()) return true;
    const auto give_up = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here: go on
      if (std::chrono::steady_clock::now() >= give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Syncs the directory, so the rename itself reaches the disk; a failure loses nothing.
  void sync() const {
    if (fd_.valid()) ::fsync(fd_.get());
  }

 private:
  UniqueFd fd_;  // closing it releases the lock
};

// "NAME.tmpPID-N": the names earlier versions gave their temporary files.
bool is_old_temporary_name(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix)) return false;
  entry.remove_prefix(prefix.size());
  const std::size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == entry.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i != dash && !std::isdigit(static_cast<unsigned char>(entry[i]))) return false;
  }
  return true;
}

// Removes the temporary files that interrupted writes of this file left behind, ours only.
// Called under the lock, so no writer of this program is using them.
void remove_leftovers(const std::string& path) {
  const std::string directory = directory_of(path);
  const std::string prefix = base_name(path) + std::string(kTemporarySuffix);
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!is_old_temporary_name(entry->d_name, prefix)) continue;
    const std::string name = directory + "/" + entry->d_name;
    struct stat status {};
    if (::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid()) {
      ::unlink(name.c_str());
    }
  }
  ::closedir(listing);
}

// Creates the temporary file fresh, in place of one an interrupted write left. Mode 0666 lets
// the umask decide, as creating the file directly would; an existing file's permission bits
// are kept instead.
UniqueFd open_temporary(const std::string& path, const std::string& temp_path) {
  mode_t mode = 0666;
  struct stat old_file {};
  const bool keep_mode = ::stat(path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode);
  if (keep_mode) mode = old_file.st_mode & 07777;
  ::unlink(temp_path.c_str());
  // O_NOFOLLOW | O_EXCL: a link or file planted under the temporary name is never written.
  UniqueFd fd(
      ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (fd.valid() && keep_mode) ::fchmod(fd.get(), mode);  // the umask must not narrow it
  return fd;
}

Result<ReplaceStatus> rewrite(const std::string& name, const ComposeContents& compose,
                              bool reads_current) {
  const Result<LinkEnd> end = follow_links(name);
  if (!end) return failure(end.reason());
  if (end->status == LinkStatus::null_device) return ReplaceStatus::discarded;
  const std::string& path = end->path;
  // The file is replaced, not written into, so its own permissions would not stop the
  // rewrite: one the user may not write is left alone, as opening it for writing would.
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    return os_failure(errno);
  }
  DirectoryLock lock(directory_of(path));
  if (!lock.take()) return failure("Another program is writing it");
  remove_leftovers(path);
  std::optional<std::string> now;
  if (reads_current) {
    // A file that is there but cannot be read is not rewritten: what it holds would be lost.
    FileRead read = read_regular_file_with_state(path);
    if (read.status == OpenStatus::refused) return failure(read.why);
    if (read.bytes) {
      if (!read.complete) return failure(read.why);
      now = std::move(read.bytes);
    }
  }
  const std::string contents = compose(now);
  const std::string temp_path = path + std::string(kTemporarySuffix);
  UniqueFd fd = open_temporary(path, temp_path);
  if (!fd.valid()) {
    const int error = errno;
    if (error == EEXIST) return failure("Another user's file is in the way: " + temp_path);
    return os_failure(error);
  }
  int error = 0;
  if (!write_all(fd.get(), contents) || ::fsync(fd.get()) != 0) error = errno;
  if (const int closed = fd.close(); closed != 0 && error == 0) error = closed;
  if (error == 0 && std::rename(temp_path.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_path.c_str());
    return os_failure(error);
  }
  lock.sync();
  return ReplaceStatus::written;
}

}  // namespace

Result<ReplaceStatus> rewrite_file(const std::string& path, const ComposeContents& compose) {
  return rewrite(path, compose, true);
}

Result<ReplaceStatus> replace_file(const std::string& path, std::string_view contents) {
  const auto same = [contents](const std::optional<std::string>&) { return std::string(contents); };
  return rewrite(path, same, false);
}

}  // namespace meridan
