// Names, reading and writing of the label database files.
#include "labels/label_files.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "labels/label_text.h"
#include "labels/other_writer.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"

namespace meridan {

namespace {

// The data directory of a first save does not exist yet: it is made, that one level only (a
// missing parent means a wrong datapath, which is not guessed at).
void make_missing_directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string directory = path.substr(0, slash);
  struct stat entry {};
  if (::lstat(directory.c_str(), &entry) != 0 && errno == ENOENT) {
    ::mkdir(directory.c_str(), 0777);
  }
}

}  // namespace

std::string data_directory(std::string_view datapath) {
  if (datapath.size() >= 2 && std::isalpha(static_cast<unsigned char>(datapath[0])) &&
      datapath[1] == ':') {
    datapath.remove_prefix(2);
    if (!datapath.empty() && datapath.front() == '\\') datapath.remove_prefix(1);
  }
  std::string directory(datapath);
  for (char& ch : directory) {
    if (ch == '\\') ch = '/';
  }
  return directory;
}

std::string hour_file_name(std::string_view datapath, int k) {
  std::string name = data_directory(datapath);
  if (!name.empty()) name += '/';
  name += "dband" + std::to_string(k) + ".mrd";
  return name;
}

void select_database(LabelDatabase& database, std::string_view datapath, int k) {
  database.current_database_file = hour_file_name(datapath, k);
  load_label_file(database.list, database.current_database_file, LoadMode::replace);
  database.read_text = read_regular_file(database.current_database_file);
  database.read = true;
  load_label_file(database.list, std::string(kCommonFileName), LoadMode::append);
}

void load_label_file(LabelList& list, const std::string& path, LoadMode mode) {
  const File file = open_regular_file(path);
  if (!file) return;
  list.label_error_count = 0;
  if (mode == LoadMode::replace) list.clear();
  // Storing the first label into an empty list clears the count, so the malformed lines
  // before it are forgotten.
  LabelBatch batch(list);
  const bool was_empty = list.empty();
  const auto on_line = [&list, &batch, was_empty](std::string_view,
                                                  std::optional<ParsedLabel>&& label) {
    if (label) {
      if (batch.add(std::move(label->name), label->khz) && was_empty && batch.size() == 1) {
        list.label_error_count = 0;
      }
    } else {
      ++list.label_error_count;
    }
  };
  LabelFileReader reader;
  std::array<char, 65536> buffer;
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    reader.feed(std::string_view(buffer.data(), got), on_line);
  }
  reader.finish(on_line);
  batch.finish();
}

ReplaceStatus save_label_file(LabelDatabase& database, MessageSink& messages) {
  const std::string& path = database.current_database_file;
  make_missing_directory(path);
  // Labels another program (the importer, a second MERIDAN) put into the file since it was
  // read are kept: they go into a copy of the list, which replaces the list once written.
  std::optional<LabelList> merged;
  int taken = 0;
  std::string written;
  const ReplaceResult result = rewrite_file(path, [&](const std::optional<std::string>& now) {
    merged.reset();
    taken = 0;
    if (database.read && now && *now != database.read_text) {
      merged = database.list;
      taken = take_labels_added_elsewhere(database.read_text, *now, *merged);
    }
    written = label_file_text(merged ? *merged : database.list, LabelsWritten::named_that_fit);
    return written;
  });
  if (result.status == ReplaceStatus::failed) {
    messages.show(
        {"Could not update " + path + ". " + result.reason + ".", MessageTone::failure_over});
    return result.status;
  }
  if (merged) database.list = std::move(*merged);
  database.list.label_error_count = 0;
  if (result.status == ReplaceStatus::discarded) {
    // The file is a link to /dev/null: nothing to report.
    messages.show({"", MessageTone::in_force});
    return result.status;
  }
  database.read_text = std::move(written);
  database.read = true;
  if (taken == 0) {
    messages.show({"Saved " + path + ".", MessageTone::success});
  } else {
    messages.show({"Saved " + path + ", with " + std::to_string(taken) +
                       (taken == 1 ? " label" : " labels") + " another program added.",
                   MessageTone::success});
  }
  return result.status;
}

}  // namespace meridan
