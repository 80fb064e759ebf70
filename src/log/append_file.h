// Appending one whole record to a file that is never rewritten.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace meridan {

enum class Appended {
  written,    // the bytes are at the file's end, on the disk
  discarded,  // the name is a link to /dev/null: nothing was written, nothing is lost
};

// Called under the file's lock with what the file holds now (empty for a new file); returns
// the bytes to add, or refuses with a reason.
using ComposeAppend = std::function<Result<std::string>(std::string_view now)>;

// Adds what compose returns at the end of path in one write, then flushes it to the disk.
// Writers of this program take turns (a lock on the file); a link is followed by the rule
// rewrites follow; a name that is no regular file is refused. A write that fails part way is
// cut off again, so the file is what it was. The reason of a refusal is a sentence without
// its full stop.
Result<Appended> append_to_file(const std::string& path, const ComposeAppend& compose);

}  // namespace meridan
