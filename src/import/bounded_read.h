// Reading a schedule as a stream, from a file or a pipe, with a bounded line length and a
// bounded total, so an endless or giant input (a FIFO that never ends, a huge sparse file) is
// refused after reading little of it, and nothing the kernel serves (a device, /proc/kmsg) is
// read at all. It stands beside read_regular_file, which takes regular files only and ends at
// a read that would wait: a schedule may come down a pipe from a download, whose writer pauses.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/result.h"

namespace meridan {

// A season schedule is about 1 MB with lines of well under 200 bytes.
constexpr std::size_t kScheduleByteLimit = 32u << 20;
constexpr std::size_t kScheduleLineLimit = 4096;

// A pipe's writer may pause (a download), but one that sends nothing for this long never will.
constexpr std::chrono::milliseconds kPipePatience{10000};

// Refuses, before reading, what is neither a file nor a pipe (a device, a folder) and the
// kernel's own files (/proc, /sys), which may wait on a read for ever. The whole file, or why
// not: the system's reason or the bound passed.
Result<std::string> read_bounded(const std::string& path,
                                 std::size_t byte_limit = kScheduleByteLimit,
                                 std::size_t line_limit = kScheduleLineLimit,
                                 std::chrono::milliseconds patience = kPipePatience);

}  // namespace meridan
