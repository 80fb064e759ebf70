// Creating the pty, putting its slave into raw mode and making (and removing) the link.
#include "rx/pty_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace meridan {

namespace {

std::string link_target(const std::string& path) {
  std::vector<char> buffer(4096);
  const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size() - 1);
  if (length < 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

PtyOpening PtyLink::open(const std::string& link_name) {
  master_.reset(posix_openpt(O_RDWR | O_NOCTTY));
  if (!master_.valid() || grantpt(master_.get()) != 0 || unlockpt(master_.get()) != 0) {
    return {PtyStatus::failed,
            std::string("cannot create a pseudo-terminal: ") + std::strerror(errno)};
  }
  const char* name = ptsname(master_.get());
  if (name == nullptr) {
    return {PtyStatus::failed,
            std::string("cannot name the pseudo-terminal: ") + std::strerror(errno)};
  }
  slave_name_ = name;
  slave_.reset(::open(name, O_RDWR | O_NOCTTY));
  if (!slave_.valid()) {
    return {PtyStatus::failed, "cannot open " + slave_name_ + ": " + std::strerror(errno)};
  }
  // Raw, so the bytes reach the master exactly as written, with no echo back to the writer.
  termios mode{};
  if (tcgetattr(slave_.get(), &mode) == 0) {
    cfmakeraw(&mode);
    tcsetattr(slave_.get(), TCSANOW, &mode);
  }

  struct stat existing {};
  if (lstat(link_name.c_str(), &existing) == 0) {
    if (!S_ISLNK(existing.st_mode)) {
      return {PtyStatus::failed,
              link_name + " exists and is not a symbolic link; leaving it alone"};
    }
    unlink(link_name.c_str());
  }
  if (symlink(name, link_name.c_str()) != 0) {
    return {PtyStatus::failed, "cannot make the link " + link_name + ": " + std::strerror(errno)};
  }
  link_name_ = link_name;
  return {PtyStatus::open, {}};
}

PtyLink::~PtyLink() {
  // The link goes only while it still points at this pty, not one a later run made.
  if (!link_name_.empty() && link_target(link_name_) == slave_name_) unlink(link_name_.c_str());
  // Then the slave is closed, then the master (the members' order).
}

}  // namespace meridan
