// A pseudo-terminal whose slave end stands in for a serial port, reached through a link.
#pragma once

#include <string>

#include "platform/unique_fd.h"

namespace meridan {

enum class PtyStatus { open, failed };

struct PtyOpening {
  PtyStatus status = PtyStatus::failed;
  std::string reason;  // for a failure: what went wrong, as the user is told
};

class PtyLink {
 public:
  PtyLink() = default;
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  // Creates the pty and the link `link_name` to its slave. An existing symbolic link of that
  // name is replaced; any other existing file is left alone and the call fails.
  PtyOpening open(const std::string& link_name);
  // The end the receiver reads; -1 before open.
  int master() const { return master_.get(); }
  const std::string& slave_name() const { return slave_name_; }

 private:
  UniqueFd master_;
  // Held open so the pty stays usable while the program opens and closes the port.
  UniqueFd slave_;
  std::string slave_name_;
  std::string link_name_;
};

}  // namespace meridan
