// Reading a schedule file as a stream with a bounded line length and a bounded total, so an
// endless or giant input (a FIFO that never ends, a huge sparse file) is refused after reading
// little of it, and nothing the kernel serves (a device, /proc/kmsg) is read at all.
#pragma once

#include <chrono>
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

// A pipe's writer may pause (a download), but one that sends nothing for this long never will.
constexpr std::chrono::milliseconds kPipePatience{10000};

// Refuses, before reading, what is neither a file nor a pipe (a device, a folder) and the
// kernel's own files (/proc, /sys), which may wait on a read for ever.
BoundedRead read_bounded(const std::string& path, std::size_t byte_limit = kScheduleByteLimit,
                         std::size_t line_limit = kScheduleLineLimit,
                         std::chrono::milliseconds patience = kPipePatience);

}  // namespace meridan
