// The station list's window as the program runs it: opened and closed by F2, its rows rebuilt
// from the label list the dial uses, its cursor row on the receiver's frequency, its keys and
// presses taken, drawn and shown, and its place kept in MERIDAN.LST.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "labels/label_files.h"
#include "labels/schedule_details.h"
#include "platform/platform.h"
#include "screen/surface.h"
#include "stations/list_window_file.h"
#include "stations/station_list.h"

namespace meridan {

struct StationListWindow {
  StationList list;
  // The window's framebuffer, made when the window opens and freed when it closes.
  std::unique_ptr<Surface> surface;
  bool open = false;
  // As MERIDAN.LST held it, or as it was last written; written again only once the list has
  // been open in this run, so a run without it leaves the file as it is.
  ListWindowState remembered;
  bool used = false;
  // What the rows were built from, to tell when the label list has changed.
  bool built = false;
  std::uint64_t label_revision = 0;
  std::uint64_t label_generation = 0;
  std::string database_file;
  std::string next_hour_file;  // the coming-up rows' database
  std::optional<double> followed_khz;
  std::optional<std::uint64_t> drawn_revision;
  // The receptions logged in this run when the rows' logged marks were last read from the log.
  std::optional<int> marked_log_entries;
  // F4 was pressed in the list: the App opens the reception log's prompt.
  bool log_asked = false;
  // F3 was pressed in the list: the App starts a scan of the rows shown, or stops the scan.
  bool scan_asked = false;
  // While a scan runs: F6 skips its frequency; Escape or a press on a row stops it.
  bool skip_asked = false;
  bool stop_asked = false;
  // How many stops of the scan the rows' marks show.
  std::optional<std::size_t> marked_stops;
};

// What the list is built from and follows, as the pass leaves it.
struct ListSources {
  const LabelDatabase& labels;
  const ScheduleDetails& details;  // the current database's schedule details
  std::string_view datapath;
  int time_shift = 0;
  TimeOfDay time;
  CalendarDate date;
  std::optional<double> receiver_khz;
  int log_entries = 0;  // receptions logged in this run: a new one shows its mark
  std::string s_meter;  // the receiver's strength as an S-meter reading, or empty
  const std::vector<double>* scan_stops = nullptr;  // the kHz the scan stopped on
};

// The kHz of the rows the list shows (its filter and band applied), in order: what F3 there
// scans.
std::vector<double> shown_khz(const StationListWindow& w);

// At start-up: MERIDAN.LST read, and the window opened when it was open at the last exit.
void start_station_list(StationListWindow& w, SecondWindow* window);
// F2: opens the window, or closes it.
void toggle_station_list(StationListWindow& w, SecondWindow* window);
// The keys and presses made in the window since the last call; the frequency text of a row
// tuned to with a press or Enter (the last one, when several were).
// While `scanning`, F6 and Escape in the list are the scan's, and a press on a row stops it too.
std::optional<std::string> take_station_list_input(StationListWindow& w, SecondWindow* window,
                                                   bool scanning);
// At the end of a pass, while open: the presses and keys the pass did not take dropped (while a
// prompt or the receiver setup holds the screen the list takes none), the rows rebuilt when the
// label list changed, the status at the clock's minute, the cursor row on the receiver's frequency;
// drawn when that changed, and shown.
void refresh_station_list(StationListWindow& w, SecondWindow* window, const ListSources& sources);
// At EXIT: the window's state written (when it was used) and the window closed.
void end_station_list(StationListWindow& w, SecondWindow* window);

}  // namespace meridan
