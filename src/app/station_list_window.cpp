// The station list's window: its life in the program, from F2 to EXIT.
#include "app/station_list_window.h"

#include <chrono>
#include <cmath>

#include "app/reception_prompt.h"
#include "labels/schedule_details.h"
#include "log/logged_recently.h"
#include "platform/calendar.h"
#include "platform/key_names.h"
#include "stations/list_drawing.h"
#include "stations/station_rows.h"

namespace meridan {

namespace {

WindowPlace place_of(const ListWindowState& state) {
  return WindowPlace{state.placed, state.x, state.y, state.width, state.height};
}

// The remembered state of a window at a place.
ListWindowState state_at(const WindowPlace& place, bool open) {
  ListWindowState state;
  state.open = open;
  state.placed = place.placed;
  state.x = place.x;
  state.y = place.y;
  if (place.width >= kListWindowMinSide && place.width <= kListWindowMaxSide) {
    state.width = place.width;
  }
  if (place.height >= kListWindowMinSide && place.height <= kListWindowMaxSide) {
    state.height = place.height;
  }
  return state;
}

// Written only when it says something new; a file that cannot be written keeps the last one.
void remember(StationListWindow& w, const ListWindowState& state) {
  if (state == w.remembered) return;
  if (write_list_window_state(std::string(kListWindowFileName), state)) {
    w.remembered = state;
  }
}

bool open_window(StationListWindow& w, SecondWindow& window) {
  if (!window.open_window(place_of(w.remembered))) return false;
  w.open = true;
  w.surface = std::make_unique<Surface>();
  w.used = true;
  // Everything again: the label list may have changed while the window was closed.
  w.built = false;
  w.next_hour_file.clear();
  w.followed_khz.reset();
  w.drawn_revision.reset();
  return true;
}

// Closes the open window; MERIDAN.LST keeps its place, and whether it opens at the next start.
void close_window(StationListWindow& w, SecondWindow& window, bool open_next_time) {
  const WindowPlace place = window.window_place();
  window.close_window();
  w.open = false;
  w.surface.reset();
  remember(w, state_at(place, open_next_time));
}

ListMoment moment_of(const ListSources& sources) {
  const std::chrono::year_month_day date{
      std::chrono::year(sources.date.year),
      std::chrono::month(static_cast<unsigned>(sources.date.month)),
      std::chrono::day(static_cast<unsigned>(sources.date.day))};
  return shifted_moment(date, sources.time.hours, sources.time.minutes, sources.time_shift);
}

// The next hour's database for the coming-up rows, read when the hour it is for changes.
void follow_next_hour(StationListWindow& w, const ListSources& sources) {
  const int next = hour_of_day(sources.time.hours + sources.time_shift + 1);
  const std::string file = hour_file_name(sources.datapath, next);
  if (file == w.next_hour_file) return;
  w.next_hour_file = file;
  LabelList next_list;
  load_label_file(next_list, file, LoadMode::replace);
  set_coming_up(w.list, build_station_rows(next_list, load_details_file(file)));
}

}  // namespace

void start_station_list(StationListWindow& w, SecondWindow* window) {
  if (window == nullptr) return;
  w.remembered = read_list_window_state(std::string(kListWindowFileName));
  if (w.remembered.open) open_window(w, *window);
}

void toggle_station_list(StationListWindow& w, SecondWindow* window) {
  if (window == nullptr) return;
  if (w.open) {
    close_window(w, *window, false);
  } else if (open_window(w, *window)) {
    remember(w, state_at(window->window_place(), true));
  }
}

std::vector<double> shown_khz(const StationListWindow& w) {
  std::vector<double> khz;
  const std::vector<StationRow>& rows = view_rows(w.list);
  for (const std::size_t index : w.list.shown) khz.push_back(rows[index].khz);
  return khz;
}

std::optional<std::string> take_station_list_input(StationListWindow& w, SecondWindow* window,
                                                   bool scanning) {
  if (window == nullptr || !w.open) return std::nullopt;
  std::optional<std::string> tune;
  bool close = window->take_window_closed();
  const auto act = [&](const ListOutcome& outcome) {
    if (outcome.action == ListAction::tune) tune = outcome.frequency_text;
    if (outcome.action == ListAction::close) close = true;
  };
  while (!close) {
    if (const std::optional<WindowPress> press = window->take_window_press()) {
      if (scanning) w.stop_asked = true;
      act(list_press(w.list, press->x, press->y));
    } else if (const std::optional<KeyPress> key = window->take_window_key()) {
      // F4 logs a reception from the list as from the main window.
      if (key->key == Key::f4) {
        w.log_asked = true;
        continue;
      }
      if (key->key == Key::f3) {
        w.scan_asked = true;
        continue;
      }
      // A running scan takes F6 (skip) and Escape (stop) before the list does.
      if (scanning && key->key == Key::f6) {
        w.skip_asked = true;
        continue;
      }
      if (scanning && key->key == Key::escape) {
        w.stop_asked = true;
        scanning = false;
        continue;
      }
      act(list_key(w.list, key_name(*key)));
    } else {
      break;
    }
  }
  if (close) close_window(w, *window, false);
  return tune;
}

// The rows of stations logged in the last kLoggedRecentlyDays days carry the mark; read again
// when the rows, the minute or the run's receptions change.
void mark_logged(StationListWindow& w, const ListSources& sources) {
  const LoggedStations logged = logged_recently(
      ".", shifted_utc(sources.time, sources.date, sources.time_shift), kLoggedRecentlyDays);
  bool changed = false;
  for (std::vector<StationRow>* rows : {&w.list.rows, &w.list.next_hour}) {
    for (StationRow& row : *rows) {
      const bool mark = logged_label(logged, row.khz, row.name);
      changed = changed || mark != row.logged;
      row.logged = mark;
    }
  }
  if (changed) ++w.list.revision;
  w.marked_log_entries = sources.log_entries;
}

// The rows within reach of a frequency the scan stopped on carry the scan's mark.
void mark_scan_stops(StationListWindow& w, const std::vector<double>& stops) {
  constexpr double kReachKhz = 2.0;
  bool changed = false;
  for (std::vector<StationRow>* rows : {&w.list.rows, &w.list.next_hour}) {
    for (StationRow& row : *rows) {
      bool mark = false;
      for (const double khz : stops) mark = mark || std::abs(khz - row.khz) <= kReachKhz;
      changed = changed || mark != row.scan_stop;
      row.scan_stop = mark;
    }
  }
  if (changed) ++w.list.revision;
  w.marked_stops = stops.size();
}

void refresh_station_list(StationListWindow& w, SecondWindow* window, const ListSources& sources) {
  if (window == nullptr || !w.open) return;
  // What the pass did not take (a prompt or the receiver setup held it) is not kept for later.
  while (window->take_window_press() || window->take_window_key()) {
  }
  const ListMoment now = moment_of(sources);
  bool marks_stale = !w.built || now != w.list.now || w.marked_log_entries != sources.log_entries;
  if (!w.built || now != w.list.now) set_list_moment(w.list, now);
  const LabelList& labels = sources.labels.list;
  if (!w.built || labels.revision() != w.label_revision ||
      labels.generation() != w.label_generation ||
      sources.labels.current_database_file != w.database_file) {
    w.built = true;
    w.label_revision = labels.revision();
    w.label_generation = labels.generation();
    w.database_file = sources.labels.current_database_file;
    if (sources.receiver_khz) w.list.receiver_khz = *sources.receiver_khz;
    set_station_rows(w.list, build_station_rows(labels, sources.details));
    w.followed_khz = sources.receiver_khz;
    marks_stale = true;
  }
  const std::string next_hour_before = w.next_hour_file;
  follow_next_hour(w, sources);
  // The coming-up rows were made anew: their marks too.
  marks_stale = marks_stale || w.next_hour_file != next_hour_before;
  if (marks_stale) mark_logged(w, sources);
  static const std::vector<double> kNoStops;
  const std::vector<double>& stops = sources.scan_stops ? *sources.scan_stops : kNoStops;
  if (marks_stale || w.marked_stops != stops.size()) {
    mark_scan_stops(w, stops);
  }
  if (w.list.s_meter != sources.s_meter) {
    w.list.s_meter = sources.s_meter;
    ++w.list.revision;
  }
  if (sources.receiver_khz && sources.receiver_khz != w.followed_khz) {
    w.followed_khz = sources.receiver_khz;
    follow_receiver(w.list, *sources.receiver_khz);
  }
  if (w.drawn_revision != w.list.revision) {
    draw_station_list(*w.surface, w.list);
    w.drawn_revision = w.list.revision;
  }
  window->present_window(*w.surface);
}

void end_station_list(StationListWindow& w, SecondWindow* window) {
  if (window == nullptr || !w.used) return;
  if (w.open) {
    close_window(w, *window, true);
  } else {
    remember(w, state_at(place_of(w.remembered), false));
  }
}

}  // namespace meridan
