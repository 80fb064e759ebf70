// Reading a schedule file as a stream with a bounded line length and a bounded total, so an
// endless or giant input (/dev/zero, a FIFO that never ends, a huge sparse file) is refused
// after reading little of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace meridan {

// A season schedule is about 1 MB with lines of well under 200 bytes.
constexpr std::size_t kScheduleByteLimit = 32u << 20;
constexpr std::size_t kScheduleLineLimit = 4096;

struct BoundedRead {
  std::optional<std::string> bytes;  // the whole file, when it could be read within the bounds
  std::string error;                 // otherwise why not: the OS's reason or the bound passed
};

BoundedRead read_bounded(const std::string& path, std::size_t byte_limit = kScheduleByteLimit,
                         std::size_t line_limit = kScheduleLineLimit);

}  // namespace meridan
