// The checks behind device_refusal: the device's owner group and the system console.
#include "platform/device_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace meridan {

namespace {

// The kernel's consoles by name ("ttyS0", "tty0"), as the running system uses them.
bool is_console(const std::string& real) {
  // The bare "/dev/tty" is matched here because the digit test below requires at least one
  // character after that prefix.
  if (real == "/dev/console" || real == "/dev/tty") return true;
  const std::string prefix = "/dev/tty";
  if (real.rfind(prefix, 0) == 0 && real.size() > prefix.size()) {
    bool digits = true;
    for (std::size_t i = prefix.size(); i < real.size(); ++i) {
      // One non-digit clears the flag for good: "/dev/tty1" is refused here, while "/dev/ttyS0"
      // goes on to the kernel's list.
      digits = digits && std::isdigit(static_cast<unsigned char>(real[i])) != 0;
    }
    if (digits) return true;  // a virtual console
  }
  // The names listed here lack "/dev/". If the file cannot be read, the loop never runs and the
  // device does not count as a console.
  std::ifstream active("/sys/class/tty/console/active");
  std::string name;
  while (active >> name) {
    if (real == "/dev/" + name) return true;
  }
  return false;
}

std::string user_name() {
  if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
  // With no passwd entry, the literal $USER goes into the advice, for the shell to expand.
  return "$USER";
}

}  // namespace

std::optional<std::string> device_refusal(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st {};
  // Links are resolved first, so a link to a console is caught by its target's name; the messages
  // still show the path as given.
  if (realpath(path.c_str(), resolved) == nullptr || stat(resolved, &st) != 0) {
    return "There is no device " + path + ". Is the receiver's cable plugged in?";
  }
  const std::string real = resolved;
  // This comes before the permission test, so nobody is advised to join a group to reach a
  // console.
  if (is_console(real)) {
    return path + " is the system console: it must not be used for a receiver. Choose another.";
  }
  if (!S_ISCHR(st.st_mode)) return path + " is not a serial device. Choose another.";
  if (access(resolved, R_OK | W_OK) == 0) return std::nullopt;
  const group* owner = getgrgid(st.st_gid);
  if (owner == nullptr) return "You may not use " + path + ", and it belongs to no known group.";
  const std::string name = owner->gr_name;
  return "You may not use " + path + ": it belongs to the group " + name +
         ". Join it with \"sudo adduser " + user_name() + " " + name +
         "\", then log out and in again.";
}

}  // namespace meridan
