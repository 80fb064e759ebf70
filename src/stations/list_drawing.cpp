// Laying the station list's text out in its cells.
#include "stations/list_drawing.h"

#include <algorithm>
#include <array>

#include "screen/palette.h"
#include "stations/band_filter.h"

namespace meridan {

namespace {

// Draws the list as 30 lines of exactly 80 characters, each built in a string and written whole in
// one colour. Text goes into a blank line through put, which cuts it to its column so that no
// field can shift another. Rows are reached through `shown`, from `top` on, and the cursor's
// ground is coloured afterwards by recolouring the black pixels its text left. The list itself is
// only read; filtering and scrolling must be done before drawing.
constexpr int kTopLineColour = kYellow;
constexpr int kHeadingColour = kLightCyan;
constexpr int kCountsColour = kYellow;
constexpr int kCursorGround = kBlue;

// A column of the row text: its first cell (from 1), its width, whether numbers end at its
// right edge.
struct Column {
  int first;
  int width;
  bool right_aligned = false;
};
constexpr Column kMarkColumn{1, 1};
constexpr Column kLoggedColumn{2, 1};
constexpr Column kScanStopColumn{3, 1};
// The right half of the bottom line, beside the counts.
constexpr Column kMeterColumn{41, 40};
// Cells 3 to 9. "15400" is padded by two and fills cells 5 to 9; the first cell is shared with the
// scan mark, which stays while the text has at most six characters.
constexpr Column kKhzColumn{3, 7, true};
constexpr Column kNameColumn{11, 9};
constexpr Column kStationColumn{21, 23};
constexpr Column kLanguageColumn{45, 10};
constexpr Column kTargetColumn{56, 15};
constexpr Column kTimeColumn{72, 9};

void put(std::string& line, const Column& column, std::string_view text) {
  const auto width = static_cast<std::size_t>(column.width);
  // Longer text loses its end, so the replacement below stays inside the column.
  text = text.substr(0, std::min(text.size(), width));
  const std::size_t pad = column.right_aligned ? width - text.size() : 0;
  // As many characters are replaced as are put in, so the line keeps its length; cells the text
  // does not reach keep what they held.
  line.replace(static_cast<std::size_t>(column.first - 1) + pad, text.size(), text);
}

std::string blank_line() {
  return std::string(kTextColumns, ' ');
}

void write_line(Surface& surface, int line, int colour, const std::string& text) {
  surface.set_text_colour(colour);
  surface.set_text_position(line, 1);
  surface.out_text(text);
}

// The black of the text cells' ground on one line turns into the colour.
void paint_ground(Surface& surface, int line, int colour) {
  surface.set_colour(colour);
  const int top = (line - 1) * kListCellHeight;
  for (int y = top; y < top + kListCellHeight; ++y) {
    for (int x = 0; x < kScreenWidth;) {
      // Pixels of the letters are not black and are stepped over, so they keep the row's status
      // colour.
      if (surface.pixel(x, y) != kBlack) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < kScreenWidth && surface.pixel(end + 1, y) == kBlack) ++end;
      // Each run of black is filled in one call, with `end` on its last black pixel, rather than
      // pixel by pixel.
      surface.fill_rect(x, y, end, y);
      x = end + 1;
    }
  }
}

std::string top_line(const StationList& list) {
  std::string line = blank_line();
  put(line, {1, 10}, list.view == ListView::stations ? "Stations" : "Coming up");
  // The label's 8 characters, up to 24 of filter and the "_" make 33 cells, 12 to 44, which leaves
  // cell 45 blank before the band.
  put(line, {12, 8 + static_cast<int>(kListFilterLength) + 1}, "Filter: " + list.filter + "_");
  put(line, {46, 18}, "Band: " + std::string(kBandFilters[list.band].caption));
  if (list.on_air_only && list.view == ListView::stations) put(line, {66, 15}, "On the air only");
  return line;
}

std::string heading_line() {
  std::string line = blank_line();
  put(line, kKhzColumn, "kHz");
  put(line, kNameColumn, "Name");
  put(line, kStationColumn, "Station");
  put(line, kLanguageColumn, "Language");
  put(line, kTargetColumn, "Target");
  put(line, kTimeColumn, "Time");
  return line;
}

std::string counts_line(const StationList& list) {
  std::string line = blank_line();
  put(line, {1, 40},
      std::to_string(list.shown.size()) + " of " + std::to_string(view_rows(list).size()) +
          " shown");
  if (!list.s_meter.empty()) put(line, kMeterColumn, "Signal " + list.s_meter);
  return line;
}

}  // namespace

int status_colour(AirStatus status) {
  switch (status) {
    case AirStatus::on_air:
      return kWhite;
    case AirStatus::maybe:
      return kYellow;
    case AirStatus::later:
    case AirStatus::unknown:
      return kLightGrey;
    case AirStatus::earlier:
    case AirStatus::not_today:
    case AirStatus::off:
      return kDarkGrey;
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new status is left out.
  return kLightGrey;
}

char status_mark(AirStatus status) {
  switch (status) {
    case AirStatus::on_air:
      return '*';
    case AirStatus::maybe:
      return '?';
    case AirStatus::later:
      return '+';
    case AirStatus::earlier:
      return '-';
    case AirStatus::not_today:
      return 'x';
    case AirStatus::unknown:
    case AirStatus::off:
      return ' ';
  }
  return ' ';
}

std::string list_row_text(const StationRow& row) {
  std::string line = blank_line();
  put(line, kMarkColumn, std::string(1, status_mark(row.status)));
  if (row.logged) put(line, kLoggedColumn, std::string(1, kLoggedMark));
  if (row.scan_stop) put(line, kScanStopColumn, std::string(1, kScanStopMark));
  put(line, kKhzColumn, row.khz_shown);
  put(line, kNameColumn, row.name);
  put(line, kStationColumn, row.station);
  put(line, kLanguageColumn, row_language(row));
  put(line, kTargetColumn, row_target(row));
  put(line, kTimeColumn, row.time);
  return line;
}

void draw_station_list(Surface& surface, const StationList& list) {
  // paint_ground sets the surface's drawing colour, so the caller's is kept here and put back at
  // the end.
  const int colour = surface.colour();
  write_line(surface, kListTopLine, kTopLineColour, top_line(list));
  write_line(surface, kListHeadingLine, kHeadingColour, heading_line());
  const std::vector<StationRow>& rows = view_rows(list);
  for (int i = 0; i < kListPageRows; ++i) {
    const int line = kListFirstRowLine + i;
    const std::size_t index = list.top + static_cast<std::size_t>(i);
    // Lines past the last shown row are still written, as blanks, to replace rows of an earlier
    // drawing.
    if (index >= list.shown.size()) {
      write_line(surface, line, kLightGrey, blank_line());
      continue;
    }
    // `shown` holds indices into the view's rows, so a row takes two steps to reach; `index`
    // itself compares with the cursor.
    const StationRow& row = rows[list.shown[index]];
    write_line(surface, line, status_colour(row.status), list_row_text(row));
    // This must follow write_line, since it recolours the black ground that the text leaves.
    if (index == list.cursor) paint_ground(surface, line, kCursorGround);
  }
  write_line(surface, kListBottomLine, kCountsColour, counts_line(list));
  surface.set_colour(colour);
}

}  // namespace meridan
