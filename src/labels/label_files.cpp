// Names, reading and writing of the label database files.
#include "labels/label_files.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>

#include "labels/label_line.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "screen/layout.h"

namespace meridan {

namespace {

constexpr int kSaveErrorColour = 4;  // red

// A line is read back with at most kLabelLineLength characters, its LF counted and its CR
// dropped; a longer one would return as a cut name and a malformed piece that hides the marks.
// So a name is cut to the room its frequency leaves, and a label whose frequency text leaves
// no room at all (beyond 1e60 kHz, only from a hand-edited file) is not written.
std::optional<std::string_view> name_that_fits(double khz, std::string_view name) {
  constexpr std::size_t kFrame = 4;  // TAB, the two quotes, LF
  const std::size_t used = khz_text(khz).size() + kFrame;
  if (used >= kLabelLineLength) return std::nullopt;
  return name.substr(0, kLabelLineLength - used);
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
  const auto on_line = [&list, &batch, was_empty](std::string_view line) {
    if (const auto label = parse_label_line(line)) {
      if (batch.add(std::move(label->name), label->khz) && was_empty && batch.size() == 1) {
        list.label_error_count = 0;
      }
    } else {
      ++list.label_error_count;
    }
  };
  LabelLineSplitter splitter;
  std::array<char, 65536> buffer;
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    splitter.feed(std::string_view(buffer.data(), got), on_line);
  }
  splitter.finish(on_line);
  batch.finish();
}

bool save_label_file(LabelDatabase& database, Surface& surface) {
  std::string contents;
  for (const auto& [khz, name] : database.list) {
    if (name.empty()) continue;
    if (const auto fitting = name_that_fits(khz, name)) contents += label_file_line(khz, *fitting);
  }
  if (!replace_file_contents(database.current_database_file, contents)) {
    surface.set_text_colour(kSaveErrorColour);
    surface.set_text_position(kMessageRow, kMessageColumn);
    surface.out_text("Could not update " + database.current_database_file + ".");
    return false;
  }
  database.list.label_error_count = 0;
  return true;
}

}  // namespace meridan
