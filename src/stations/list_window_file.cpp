// Reading and writing the list window's file.
#include "stations/list_window_file.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/regular_file.h"

namespace meridan {

namespace {

// The file is a few short lines; anything larger is no file of ours.
constexpr std::size_t kLargestFile = 4096;
// Bounds x and y to -1048576 to 1048576; negative places are accepted.
constexpr int kLargestPlace = 1 << 20;

std::optional<int> number(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "640px" stops before its end and gives nothing, as do an
  // empty text and a value too large for int.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string list_window_text(const ListWindowState& state) {
  std::string text = std::string("open=") + (state.open ? "1" : "0") + "\r\n";
  // An unplaced window writes no x or y, so reading the text back leaves it unplaced.
  if (state.placed) {
    text += "x=" + std::to_string(state.x) + "\r\ny=" + std::to_string(state.y) + "\r\n";
  }
  text += "width=" + std::to_string(state.width) + "\r\nheight=" + std::to_string(state.height) +
          "\r\n";
  return text;
}

ListWindowState parse_list_window_text(std::string_view text) {
  ListWindowState state;
  std::optional<int> x;
  std::optional<int> y;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // A last line without LF takes the rest of the text. Each pass removes at least one character,
    // so the loop ends.
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "open") {
      if (const auto open = number(value, 0, 1)) state.open = *open == 1;
    } else if (key == "x") {
      // The last x line decides, even when its value is bad: "x=5" followed by "x=a" leaves no x
      // and so no place. A bad width or height instead keeps the value held before.
      x = number(value, -kLargestPlace, kLargestPlace);
    } else if (key == "y") {
      y = number(value, -kLargestPlace, kLargestPlace);
    } else if (key == "width" || key == "height") {
      if (const auto side = number(value, kListWindowMinSide, kListWindowMaxSide)) {
        (key == "width" ? state.width : state.height) = *side;
      }
    }
  }
  if (x && y) {
    state.placed = true;
    state.x = *x;
    state.y = *y;
  }
  return state;
}

ListWindowState read_list_window_state(const std::string& path) {
  // A file larger than the largest this program writes is not its own: the defaults hold.
  const FileRead read = read_regular_file_with_state(path, kLargestFile);
  // A partial read is not parsed, so a cut-off number cannot be taken for a whole one.
  if (!read.complete || !read.bytes) return {};
  return parse_list_window_text(*read.bytes);
}

Result<ReplaceStatus> write_list_window_state(const std::string& path,
                                              const ListWindowState& state) {
  return replace_file(path, list_window_text(state));
}

}  // namespace meridan
