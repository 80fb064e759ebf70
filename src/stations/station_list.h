// The station list's state and its keys and presses, as a pure state machine: the rows, the
// filter, the cursor row and the scrolling; a key or a press in, the state changed and an
// outcome out for the App to act on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stations/station_rows.h"

namespace meridan {

// The list in the window's 30 x 80 text cells: a top line (view, filter, band), a line of
// column headings, the rows, and a bottom line (counts).
constexpr int kListTopLine = 1;
constexpr int kListHeadingLine = 2;
constexpr int kListFirstRowLine = 3;
constexpr int kListBottomLine = 30;
constexpr int kListPageRows = kListBottomLine - kListFirstRowLine;  // 27
constexpr int kListCellHeight = 16;                                 // pixels of a text cell's row
// The most characters the filter takes.
constexpr std::size_t kListFilterLength = 24;

enum class ListView {
  stations,   // every label of the current label list
  coming_up,  // what starts within the next hour
};

struct StationList {
  std::vector<StationRow> rows;       // the label list's labels, in frequency order
  std::vector<StationRow> next_hour;  // the next hour's database's rows (set_coming_up)
  std::vector<StationRow> coming;     // the coming-up view: this hour's and the next hour's
  ListView view = ListView::stations;
  std::string filter;
  std::size_t band = 0;  // index into kBandFilters
  bool on_air_only = false;
  ListMoment now;
  double receiver_khz = 0.0;
  // Indices into the view's rows that pass the filters, in order.
  std::vector<std::size_t> shown;
  std::size_t cursor = 0;  // index into shown
  std::size_t top = 0;     // the shown row on the first row line
  // The receiver's signal strength as an S-meter reading ("S7", "S9+20"), on the bottom line;
  // empty when the receiver reports none.
  std::string s_meter;
  // Grows with every change that shows, so a window redraws only when it changed.
  std::uint64_t revision = 0;
};

enum class ListAction {
  none,   // nothing for the App to do (the list may have changed: see revision)
  tune,   // tune to `frequency_text` as a found SEARCH label does
  close,  // close the list's window
};

struct ListOutcome {
  ListAction action = ListAction::none;
  std::string frequency_text;  // "%f" kHz, for tune
};

// The rows of the view that is shown.
const std::vector<StationRow>& view_rows(const StationList& list);

// A new label list (or its details): the rows replace the list's, with their status at the
// list's moment; the filters stay, and the cursor goes to the row at or nearest the receiver.
void set_station_rows(StationList& list, std::vector<StationRow> rows);
// The next hour's rows for the coming-up view: build_station_rows (or coming_up_rows) of the
// next hour's database. The view lists those of them and of the list's own rows that start
// within the next 60 minutes, again at every set_list_moment.
void set_coming_up(StationList& list, std::vector<StationRow> next_hour);
// The clock's moment (call when its minute changes): every status again.
void set_list_moment(StationList& list, const ListMoment& now);
// The receiver's frequency: the cursor goes to the row at or nearest it (of two equally near,
// the lower), kept in view.
void follow_receiver(StationList& list, double khz);

// A key pressed in the list's window, by name ("Up", "Tab", "Shift+Tab", "F5", "a", ...).
//   Up Down PageUp PageDown Home End: move the cursor row; Enter: tune to it;
//   a printable character: narrows the filter; Backspace: one less; Escape: clears it;
//   Tab / Shift+Tab: the next / previous band; F5: on the air only, or all; F6: coming up, or
//   the stations; F2: close.
ListOutcome list_key(StationList& list, std::string_view key);

// The shown row (index into shown) at the pixel of the 640 x 480 window, or -1 for none.
int list_row_at(const StationList& list, int x, int y);
// A left press at the pixel: a row is made the cursor row and tuned to.
ListOutcome list_press(StationList& list, int x, int y);

}  // namespace meridan
