// The station list's filters, cursor and keys.
#include "stations/station_list.h"

#include <algorithm>
#include <cmath>

#include "labels/label_line.h"
#include "screen/surface.h"
#include "stations/band_filter.h"

namespace meridan {

namespace {

// Keeps `shown`, the indices of the view's rows that pass the filters, and moves the cursor and
// page over it. A change of filter, band or view goes through refilter, which rebuilds `shown` and
// hands a frequency to place_cursor; that picks the nearest row, brings it into view and raises
// the revision. The cursor thus follows a frequency, not an index, as rows come and go. Statuses
// are updated before filtering, because the on-air filter reads them. Keys and presses change this
// state and return an outcome for the caller to act on.
char lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Whether `text` holds `needle` (already in lower case), letters of either case alike.
bool holds(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return false;
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < needle.size() && lower(text[at + i]) == needle[i]) ++i;
    if (i == needle.size()) return true;
  }
  return false;
}

bool passes(const StationList& list, const StationRow& row, std::string_view needle) {
  if (!in_band(kBandFilters[list.band], row.khz)) return false;
  // The on-air switch keeps its setting in the coming-up view but has no effect there.
  if (list.on_air_only && list.view == ListView::stations && row.status != AirStatus::on_air &&
      row.status != AirStatus::maybe) {
    return false;
  }
  // One match is enough. The language is searched by name and by code; the target is not searched.
  return needle.empty() || holds(row.name, needle) || holds(row.station, needle) ||
         holds(row_language(row), needle) || holds(row.language_code, needle) ||
         holds(row.khz_shown, needle);
}

// The shown row at or nearest the frequency; of two equally near, the lower.
std::size_t nearest_shown(const StationList& list, double khz) {
  // `shown` must not be empty, or the size less one below would wrap around; place_cursor checks
  // this first.
  const std::vector<StationRow>& rows = view_rows(list);
  const auto distance = [&](std::size_t shown_index) {
    return std::fabs(rows[list.shown[shown_index]].khz - khz);
  };
  if (list.view == ListView::stations) {
    // In frequency order: the first at or above, or the one below it.
    const auto above = std::partition_point(list.shown.begin(), list.shown.end(),
                                            [&](std::size_t i) { return rows[i].khz < khz; });
    const auto at = static_cast<std::size_t>(above - list.shown.begin());
    if (at == list.shown.size()) return at - 1;
    // With rows at 9500 and 9510 and a frequency of 9505, the search stops at 9510; both are 5
    // away, so `<=` takes 9500.
    if (at > 0 && distance(at - 1) <= distance(at)) return at - 1;
    return at;
  }
  std::size_t best = 0;
  // The coming-up view is ordered by start, not frequency, so each row is compared; on a tie the
  // one listed first stays.
  for (std::size_t i = 1; i < list.shown.size(); ++i) {
    if (distance(i) < distance(best)) best = i;
  }
  return best;
}

void keep_in_view(StationList& list) {
  const std::size_t page = kListPageRows;
  if (list.shown.empty()) {
    list.cursor = 0;
    list.top = 0;
    return;
  }
  list.cursor = std::min(list.cursor, list.shown.size() - 1);
  // No empty row lines below the last row while there are rows above the first.
  if (list.top + page > list.shown.size()) {
    list.top = list.shown.size() > page ? list.shown.size() - page : 0;
  }
  if (list.cursor < list.top) list.top = list.cursor;
  // The cursor becomes the page's last row: with 27 rows a page, top 10 and cursor 40, top becomes
  // 14 and the page shows 14 to 40.
  if (list.cursor >= list.top + page) list.top = list.cursor - page + 1;
}

void place_cursor(StationList& list, double khz) {
  if (!list.shown.empty()) list.cursor = nearest_shown(list, khz);
  keep_in_view(list);
  ++list.revision;
}

// The cursor row's frequency, or the receiver's when no row is shown.
double cursor_khz(const StationList& list) {
  if (list.shown.empty()) return list.receiver_khz;
  return view_rows(list)[list.shown[list.cursor]].khz;
}

void refilter(StationList& list, double khz) {
  // Only this copy is lowered; the filter stays as typed for the top line.
  std::string needle = list.filter;
  for (char& ch : needle) ch = lower(ch);
  const std::vector<StationRow>& rows = view_rows(list);
  list.shown.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (passes(list, rows[i], needle)) list.shown.push_back(i);
  }
  place_cursor(list, khz);
}

void rebuild_coming(StationList& list) {
  list.coming = starting_soon(list.rows, list.now);
  for (StationRow& row : starting_soon(list.next_hour, list.now)) {
    // A broadcast in both databases (one that runs across the hour) is listed once.
    const bool listed = std::any_of(list.coming.begin(), list.coming.end(), [&](const auto& r) {
      return r.khz == row.khz && r.time == row.time;
    });
    if (!listed) list.coming.push_back(std::move(row));
  }
  // Soonest first, then by frequency; being stable, the sort keeps this hour's rows ahead of the
  // next hour's when both are equal.
  std::stable_sort(list.coming.begin(), list.coming.end(),
                   [](const StationRow& a, const StationRow& b) {
                     return a.starts_in != b.starts_in ? a.starts_in < b.starts_in : a.khz < b.khz;
                   });
}

ListOutcome tune_to(const StationList& list) {
  if (list.shown.empty()) return {};
  return {ListAction::tune, khz_text(view_rows(list)[list.shown[list.cursor]].khz)};
}

void move_cursor(StationList& list, long long step) {
  if (list.shown.empty()) return;
  const long long last = static_cast<long long>(list.shown.size()) - 1;
  // Signed arithmetic lets a step pass either end before it is clamped: Page Up from row 5 gives
  // -22, then 0.
  list.cursor =
      static_cast<std::size_t>(std::clamp(static_cast<long long>(list.cursor) + step, 0LL, last));
  keep_in_view(list);
  ++list.revision;
}

}  // namespace

const std::vector<StationRow>& view_rows(const StationList& list) {
  return list.view == ListView::stations ? list.rows : list.coming;
}

void set_station_rows(StationList& list, std::vector<StationRow> rows) {
  list.rows = std::move(rows);
  update_air_status(list.rows, list.now);
  rebuild_coming(list);
  // The old `shown` indexes the replaced rows, so the receiver's frequency, not the cursor row's,
  // places the cursor.
  refilter(list, list.receiver_khz);
}

void set_coming_up(StationList& list, std::vector<StationRow> next_hour) {
  list.next_hour = std::move(next_hour);
  rebuild_coming(list);
  if (list.view == ListView::coming_up) refilter(list, cursor_khz(list));
}

void set_list_moment(StationList& list, const ListMoment& now) {
  // Read before the coming rows are rebuilt, while `shown` still matches them.
  const double khz = cursor_khz(list);
  list.now = now;
  update_air_status(list.rows, now);
  rebuild_coming(list);
  refilter(list, khz);
}

void follow_receiver(StationList& list, double khz) {
  list.receiver_khz = khz;
  place_cursor(list, khz);
}

ListOutcome list_key(StationList& list, std::string_view key) {
  const long long page = kListPageRows;
  const long long all = static_cast<long long>(list.shown.size());
  if (key == "Up") {
    move_cursor(list, -1);
  } else if (key == "Down") {
    move_cursor(list, 1);
  } else if (key == "PageUp") {
    move_cursor(list, -page);
  } else if (key == "PageDown") {
    move_cursor(list, page);
  } else if (key == "Home") {
    // A step of the full count passes the end from any row, and the clamp stops it at the first or
    // last.
    move_cursor(list, -all);
  } else if (key == "End") {
    move_cursor(list, all);
  } else if (key == "Enter") {
    return tune_to(list);
  } else if (key == "F2") {
    return {ListAction::close, {}};
  } else if (key == "Escape" || key == "Backspace") {
    if (list.filter.empty()) return {};
    if (key == "Escape") {
      list.filter.clear();
    } else {
      list.filter.pop_back();
    }
    refilter(list, cursor_khz(list));
  } else if (key == "Tab" || key == "Shift+Tab") {
    const std::size_t count = kBandFilters.size();
    // Stepping back is adding one less than the count, which avoids going below zero: from band 0
    // of 21, (0 + 20) % 21 gives 20, the last.
    list.band = (list.band + (key == "Tab" ? 1 : count - 1)) % count;
    refilter(list, cursor_khz(list));
  } else if (key == "F5") {
    list.on_air_only = !list.on_air_only;
    refilter(list, cursor_khz(list));
  } else if (key == "F6") {
    // Taken before the view changes, as `shown` still holds the old view's indices.
    const double khz = cursor_khz(list);
    list.view = list.view == ListView::stations ? ListView::coming_up : ListView::stations;
    // Returning to the stations goes to the receiver's frequency; entering the coming-up view
    // stays near the row just left.
    refilter(list, list.view == ListView::stations ? list.receiver_khz : khz);
  } else if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
    // A full filter drops further characters without refiltering, so the revision stays as it was.
    if (list.filter.size() >= kListFilterLength) return {};
    list.filter += key[0];
    refilter(list, cursor_khz(list));
  }
  return {};
}

int list_row_at(const StationList& list, int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return -1;
  const int line = y / kListCellHeight + 1;
  if (line < kListFirstRowLine || line >= kListBottomLine) return -1;
  const std::size_t index = list.top + static_cast<std::size_t>(line - kListFirstRowLine);
  return index < list.shown.size() ? static_cast<int>(index) : -1;
}

ListOutcome list_press(StationList& list, int x, int y) {
  const int row = list_row_at(list, x, y);
  if (row < 0) return {};
  list.cursor = static_cast<std::size_t>(row);
  keep_in_view(list);
  ++list.revision;
  // The cursor is already on the pressed row, so a press tunes just as Enter does.
  return tune_to(list);
}

}  // namespace meridan
