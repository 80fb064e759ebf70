// Replacing a file's contents atomically, so that a failed write leaves the old file whole.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace meridan {

// How a replacement went; one that failed (nothing was replaced) is a Result with the reason,
// a short sentence without its full stop.
enum class ReplaceStatus {
  written,    // the new contents are in place
  discarded,  // the name is a link to /dev/null: nothing was written, nothing is lost
};

// Called under the file's lock with what the file holds now (nullopt when there is none or it
// cannot be read); returns what it is to hold.
using ComposeContents = std::function<std::string(const std::optional<std::string>& now)>;

// Rewrites path: a temporary file in the same directory (always the same name, so an
// interrupted write's leftover is reused), flushed to disk and renamed over the file. Writers
// of the same directory take turns (a lock on the directory), so compose sees the file as no
// other writer can change it before the rename.
//
// A symbolic link is followed only when every link of the chain belongs to the user running
// the program and its end is a regular file of that user (the rule the kernel applies to
// links in shared directories); a link to /dev/null discards the contents. The links stay.
Result<ReplaceStatus> rewrite_file(const std::string& path, const ComposeContents& compose);
Result<ReplaceStatus> replace_file(const std::string& path, std::string_view contents);

}  // namespace meridan
