// Opening the program's own text files for reading: only regular files, and never blocking,
// so a directory, a FIFO or a device named like one of them counts as a file that cannot be
// opened instead of hanging the program.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace meridan {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// True when path names (through its symbolic links) a regular file.
bool is_regular_file(const std::string& path);
// The file opened for binary reading, or nullptr when it cannot be opened or is no regular file.
File open_regular_file(const std::string& path);

}  // namespace meridan
