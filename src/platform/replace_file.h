// Replacing a file's contents atomically, so that a failed write leaves the old file whole.
#pragma once

#include <string>
#include <string_view>

namespace meridan {

// Writes the contents to a temporary file in the same directory, flushes it to disk and
// renames it over path (over the end of its chain of symbolic links, which stay). Returns false
// when any step fails; the temporary file is removed then and path is left as it was.
bool replace_file_contents(const std::string& path, std::string_view contents);

}  // namespace meridan
