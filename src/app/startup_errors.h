// The words a start-up error printed, shown again in a desktop message box when nobody reads
// the program's standard output (it is not a terminal, as when started from a menu).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "platform/error_box.h"

namespace meridan {

class StartupErrors {
 public:
  // From now on everything written to `out` still goes where it went, and is also kept.
  // `out_is_terminal` says whether a person reads `out`.
  StartupErrors(std::ostream& out, bool out_is_terminal, ErrorBox& box);
  // When start-up did not finish (started() was not called), shows what was printed in the
  // box, unless `out` is a terminal or nothing was printed. Gives `out` its own buffer back.
  ~StartupErrors();
  StartupErrors(const StartupErrors&) = delete;
  StartupErrors& operator=(const StartupErrors&) = delete;

  // Start-up finished: what is printed from now on is the running program's, not an error
  // that ended it.
  void started();
  // The words the box shows: what was printed, without the blank lines around it.
  std::string words() const;

 private:
  class CopyingBuffer;

  std::ostream& out_;
  bool out_is_terminal_;
  ErrorBox& box_;
  std::unique_ptr<CopyingBuffer> copy_;
  std::streambuf* original_;
  bool started_ = false;
};

}  // namespace meridan
