// A label file's text as a whole: the one reader of its lines and the one writer of a list,
// shared by every program that reads or writes hour files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "labels/label_line.h"
#include "labels/label_list.h"

namespace meridan {

// Reads label file bytes, in pieces of any size, as a database file is read: each line as
// LabelLineSplitter cuts it goes to on_line(std::string_view line,
// std::optional<ParsedLabel> label), the label being nothing for a malformed line.
class LabelFileReader {
 public:
  template <typename OnLine>
  void feed(std::string_view bytes, OnLine&& on_line) {
    splitter_.feed(bytes,
                   [&on_line](std::string_view line) { on_line(line, parse_label_line(line)); });
  }

  // End of the file: hands over the unfinished last line, if any.
  template <typename OnLine>
  void finish(OnLine&& on_line) {
    splitter_.finish([&on_line](std::string_view line) { on_line(line, parse_label_line(line)); });
  }

 private:
  LabelLineSplitter splitter_;
};

// The whole text through one LabelFileReader.
template <typename OnLine>
void read_label_text(std::string_view bytes, OnLine&& on_line) {
  LabelFileReader reader;
  reader.feed(bytes, on_line);
  reader.finish(on_line);
}

// The labels of a label file's text; malformed lines give none.
LabelList labels_of_text(std::string_view text);

// Which labels of a list go into its file.
enum class LabelsWritten {
  // Every label, empty names included (the user's file may hold such ticks), each line whole.
  every_label,
  // The labels with a name, each name cut to the room kLabelLineLength leaves beside its
  // frequency so that the line reads back whole; a frequency whose text leaves no room at all
  // (beyond 1e60 kHz, only from a hand-edited file) is left out.
  named_that_fit,
};

// The file text of the list: one label_file_line per label written, ascending by frequency.
std::string label_file_text(const LabelList& labels, LabelsWritten which);

}  // namespace meridan
