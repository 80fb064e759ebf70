// Reading a label file's text into a list and writing a list as a label file's text.
#include "labels/label_text.h"

namespace meridan {

namespace {

// A line is read back with at most kLabelLineLength characters, its LF counted and its CR
// dropped; a longer one would return as a cut name and a malformed piece that hides the marks.
std::optional<std::string_view> name_that_fits(double khz, std::string_view name) {
  constexpr std::size_t kFrame = 4;  // TAB, the two quotes, LF
  const std::size_t used = khz_text(khz).size() + kFrame;
  if (used >= kLabelLineLength) return std::nullopt;
  return name.substr(0, kLabelLineLength - used);
}

}  // namespace

LabelList labels_of_text(std::string_view text) {
  LabelList labels;
  read_label_text(text, [&labels](std::string_view, const std::optional<ParsedLabel>& label) {
    if (label) labels.store_label(label->name, label->khz);
  });
  return labels;
}

std::string label_file_text(const LabelList& labels, LabelsWritten which) {
  std::string text;
  for (const auto& [khz, name] : labels) {
    if (which == LabelsWritten::every_label) {
      text += label_file_line(khz, name);
    } else if (!name.empty()) {
      if (const auto fitting = name_that_fits(khz, name)) text += label_file_line(khz, *fitting);
    }
  }
  return text;
}

}  // namespace meridan
