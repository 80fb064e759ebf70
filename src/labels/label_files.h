// The label database files: their names, selecting a database, reading a file into the label
// list and writing the list back to the current hour file (Save DB).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "labels/label_list.h"
#include "platform/message_sink.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"

namespace meridan {

// Read into every hour's database after its hour file; opened in the current directory.
constexpr std::string_view kCommonFileName = "cmnband.mrd";

struct LabelDatabase {
  LabelList list;
  std::string current_database_file;  // the hour file Save DB writes to
  // Its contents when it was last read or written (nullopt: there was none), so that Save DB
  // can tell what another program added since.
  std::optional<std::string> read_text;
  bool read = false;  // read_text holds what select_database found
  // What the last selection read and left, so that selecting the same database again can tell
  // that reading would give the same: both files as they stood, the list as it was left.
  struct Selection {
    std::string hour_file;
    FileState hour;
    FileState common;
    std::uint64_t list_revision = 0;
    int label_error_count = 0;
  };
  std::optional<Selection> selected;
};

// The data directory on this platform: a DOS drive prefix ("c:\") is dropped and backslashes
// become '/', so "c:\meridan" is "meridan", relative to the current directory. Empty when the
// datapath names the drive's root, which is the current directory.
std::string data_directory(std::string_view datapath);

// The hour file of database k: "dband<k>.mrd" in the data directory.
std::string hour_file_name(std::string_view datapath, int k);

// Makes database k current: its hour file replaces the list (when it can be opened), then the
// common file's labels are added. The hour file is read once: the list and the baseline Save
// DB compares with come from the same bytes. When the last selection was of the same hour
// file, both files are unchanged on disk and the list still holds what that selection left
// (no Dial Mark since), nothing is read: the list is as a reload would make it.
void select_database(LabelDatabase& database, std::string_view datapath, int k);

enum class LoadMode { replace, append };

// A database file's bytes into the list, as load_label_file reads an opened file.
void load_label_text(LabelList& list, std::string_view bytes, LoadMode mode);

// Reads one database file into the list. A file that cannot be opened (a directory among
// them) is passed over in silence and changes nothing. Otherwise label_error_count starts at
// 0, the list is emptied when replacing, and every malformed line adds 1 to the count.
void load_label_file(LabelList& list, const std::string& path, LoadMode mode);

// Writes every label with a name to current_database_file, replacing the file atomically,
// creating the data directory when it is missing, and keeping the labels another program
// added to the file since it was read (they join the list). Reports "Saved <path>." as a
// success. On failure reports "Could not update <path>. <Reason>." as a failure shown over
// what the message line shows; the old file and the list stay as they were. Returns how the
// file was replaced: written or discarded (a link to /dev/null), or why it was not.
Result<ReplaceStatus> save_label_file(LabelDatabase& database, MessageSink& messages);

}  // namespace meridan
