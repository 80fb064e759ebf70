// Opening the program's own text files for reading: only regular files, never blocking, and
// never through a link someone else planted, so a directory, a FIFO, a device or a foreign
// link named like one of them counts as a file that cannot be opened instead of hanging the
// program or reading someone else's file. Also the rule for following links, which the
// rewrites share.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"

namespace meridan {

// Where a path leads by the rule for links; a link the rule does not follow is a Result with
// the rule it breaks, a sentence without its full stop.
enum class LinkStatus {
  none,         // path is no link (it may not exist)
  followed,     // path is a chain of links the rule allows; `path` is its end
  null_device,  // a link to /dev/null (or the device itself): contents go nowhere
};

struct LinkEnd {
  LinkStatus status = LinkStatus::none;
  std::string path;  // the end of the chain (path itself when no link)
};

// Follows the chain of symbolic links at path: allowed only when every link belongs to the
// user running the program and its end is a regular file of that user (the rule the kernel
// applies to links in shared directories, made strict, since a link in the program's folders
// decides where its files go). The folder the file lives in obeys the same rule: when it is a
// link, the path is refused unless that link and every one after it is the user's and its
// end a folder of the user's.
Result<LinkEnd> follow_links(const std::string& path);

// The rule for a folder given by its own name ("meridan"): the reason of a refusal is what the
// folder is ("is another user's link"), to follow its name or "Its folder".
Result<LinkEnd> follow_folder_links(const std::string& folder);

// How the opening of a file went.
enum class OpenStatus {
  opened,       // it was opened for reading
  missing,      // there is nothing of that name (and no link)
  null_device,  // a link to /dev/null (or the device itself): it reads as an empty file
  refused,      // something is there but is not to be read; `why` says what
};

// No bound on what is read: the whole file.
constexpr std::size_t kWholeFile = SIZE_MAX;

// The whole contents of a file of the program's own, or why there are none: it cannot be
// opened (a missing file says so in the system's words), a read failed, or it is larger than
// `limit` bytes. A link to /dev/null has no contents to give either. Only a regular file is
// read, never one reached through a link the rule refuses, and never one of the kernel's own
// file systems (whose files, /proc/kmsg among them, may wait for ever on a read); the
// descriptor stays non-blocking, so a read that would wait ends the file instead.
Result<std::string> read_regular_file(const std::string& path, std::size_t limit = kWholeFile);

// How a file stood on disk when it was read, so that a later look can tell, without opening
// it, that reading it again would give the same.
struct FileState {
  enum class Kind {
    absent,   // nothing at the path: opening it failed for want of a file
    regular,  // a regular file, read whole
    other,    // anything else (refused, unreadable, cut short): never taken as unchanged
  };
  Kind kind = Kind::other;
  std::string end;  // the end of the chain of links (the path itself when no link)
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
  std::int64_t changed_ns = 0;   // status change time: a mode, owner or restored mtime too
  // The file's last change came before the clock tick at which its reading began, so every
  // change made after the reading carries a later time: the stamp then tells the change.
  bool settled = false;
};

struct FileRead {
  OpenStatus status = OpenStatus::missing;  // how the opening went
  std::optional<std::string> bytes;         // nullopt when the file cannot be opened
  bool complete = false;  // bytes hold the whole file: no read failed, no more than the limit
  bool cut = false;       // the file goes on past the limit; bytes hold its first `limit` bytes
  std::string why;        // refused, or a read that failed: a sentence without its full stop
  FileState state;
};

// The one reader of the program's own files: opens as read_regular_file does, reads at most
// `limit` bytes in one opening, and says how the opening went and how the file stood. What was read
// before a failed read stays in `bytes`.
FileRead read_regular_file_with_state(const std::string& path, std::size_t limit = kWholeFile);

// True when the file at `path` still stands as `before` says, so that reading it again would
// give what that reading gave: absent then and now, or the same settled regular file (same
// end of its links, device, inode, size and times to the nanosecond). Opens nothing.
bool file_unchanged(const std::string& path, const FileState& before);

}  // namespace meridan
