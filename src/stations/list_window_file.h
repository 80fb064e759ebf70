// The station list window's remembered state (open or not, place, size), kept in a file of
// its own beside MERIDAN.INI so that file's twelve lines stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/replace_file.h"

namespace meridan {

constexpr std::string_view kListWindowFileName = "MERIDAN.LST";

// Window sizes the file may give; others are taken as the default.
constexpr int kListWindowMinSide = 64;
constexpr int kListWindowMaxSide = 16384;

struct ListWindowState {
  bool open = false;
  bool placed = false;  // x and y hold a place; otherwise the window system chooses one
  int x = 0;
  int y = 0;
  int width = 640;
  int height = 480;
  friend bool operator==(const ListWindowState&, const ListWindowState&) = default;
};

// "open=1", "x=120", "y=80", "width=1280", "height=960", one a line, CR LF.
std::string list_window_text(const ListWindowState& state);
// Lines it does not know, and values out of their range, leave those fields as they are by
// default; a place needs both x and y.
ListWindowState parse_list_window_text(std::string_view text);

// The state in the file; the defaults (closed, unplaced, 640 x 480) when there is none or it
// cannot be read.
ListWindowState read_list_window_state(const std::string& path);
// Replaces the file atomically with the state.
Result<ReplaceStatus> write_list_window_state(const std::string& path,
                                              const ListWindowState& state);

}  // namespace meridan
