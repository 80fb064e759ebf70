// Names, reading and writing of the label database files.
#include "labels/label_files.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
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

namespace {

// Reading the files again would change nothing: same hour file, both files as they stood,
// the list untouched since.
bool selection_holds(const LabelDatabase& database, const std::string& hour_file) {
  const auto& last = database.selected;
  return last && last->hour_file == hour_file && database.current_database_file == hour_file &&
         database.read && last->list_revision == database.list.revision() &&
         last->label_error_count == database.list.label_error_count &&
         file_unchanged(hour_file, last->hour) &&
         file_unchanged(std::string(kCommonFileName), last->common);
}

}  // namespace

void select_database(LabelDatabase& database, std::string_view datapath, int k) {
  std::string hour_file = hour_file_name(datapath, k);
  if (selection_holds(database, hour_file)) {
    // A reload that replaced the list lets kept positions go; so does this one.
    if (database.selected->hour.kind == FileState::Kind::regular) database.list.mark_reloaded();
    return;
  }
  database.selected.reset();
  database.current_database_file = std::move(hour_file);
  FileRead hour = read_regular_file_with_state(database.current_database_file);
  if (hour.bytes) load_label_text(database.list, *hour.bytes, LoadMode::replace);
  // The baseline is the very bytes the list came from, so that what a writer adds after this
  // reading counts as added by it.
  database.read_text = std::move(hour.bytes);
  database.read = true;
  FileRead common = read_regular_file_with_state(std::string(kCommonFileName));
  if (common.bytes) load_label_text(database.list, *common.bytes, LoadMode::append);
  database.selected = LabelDatabase::Selection{
      database.current_database_file, std::move(hour.state), std::move(common.state),
      database.list.revision(), database.list.label_error_count};
}

void load_label_text(LabelList& list, std::string_view bytes, LoadMode mode) {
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
  read_label_text(bytes, on_line);
  batch.finish();
}

void load_label_file(LabelList& list, const std::string& path, LoadMode mode) {
  const FileRead read = read_regular_file_with_state(path);
  if (read.bytes) load_label_text(list, *read.bytes, mode);
}

Result<ReplaceStatus> save_label_file(LabelDatabase& database, MessageSink& messages) {
  const std::string& path = database.current_database_file;
  make_missing_directory(path);
  // Labels another program (the importer, a second MERIDAN) put into the file since it was
  // read are kept: they go into a copy of the list, which replaces the list once written.
  std::optional<LabelList> merged;
  int taken = 0;
  std::string written;
  const Result<ReplaceStatus> result =
      rewrite_file(path, [&](const std::optional<std::string>& now) {
        merged.reset();
        taken = 0;
        if (database.read && now && *now != database.read_text) {
          merged = database.list;
          taken = take_labels_added_elsewhere(database.read_text, *now, *merged);
        }
        written = label_file_text(merged ? *merged : database.list, LabelsWritten::named_that_fit);
        return written;
      });
  if (!result) {
    messages.show(
        {"Could not update " + path + ". " + result.reason() + ".", MessageTone::failure_over});
    return result;
  }
  if (merged) database.list = std::move(*merged);
  database.list.label_error_count = 0;
  if (result == ReplaceStatus::discarded) {
    // The file is a link to /dev/null: nothing to report.
    messages.show({"", MessageTone::in_force});
    return result;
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
  return result;
}

}  // namespace meridan
