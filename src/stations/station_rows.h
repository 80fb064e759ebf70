// The rows of the station list: one per label of the label list, in frequency order, with what
// the schedule's details say of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "labels/day_codes.h"
#include "labels/label_list.h"
#include "labels/schedule_details.h"
#include "stations/air_status.h"

namespace meridan {

struct StationRow {
  double khz = 0.0;
  std::string khz_shown;  // whole kHz without a fraction, others with theirs: 5980, 6010.5
  std::string name;       // the label's short name
  // From the details, where the label was imported (empty otherwise).
  std::string station;        // full name, in ASCII for the text font
  std::string language_code;  // as the schedule writes them: row_language and row_target
  std::string target_code;    // give their names
  std::string time;           // "hhmm-hhmm" as the schedule writes it
  std::optional<BroadcastTime> times;
  DayCode days;
  AirStatus status = AirStatus::unknown;
  bool logged = false;     // the listener logged it lately (F4): the row is marked
  bool scan_stop = false;  // the scan stopped on it (F3): the row is marked
  int starts_in = 0;       // coming-up rows: minutes from now to the start
};

// The row's language and target by name ("E" is English, "NAm" North America); a code the
// tables do not know as written.
std::string_view row_language(const StationRow& row);
std::string_view row_target(const StationRow& row);

// The kHz as the list shows it.
std::string shown_khz(double khz);

// One row per label, ascending. A label has details when the details file holds its frequency
// under its current name (a label renamed by Dial Mark, or by the common file, no longer
// is the broadcast the details describe).
std::vector<StationRow> build_station_rows(const LabelList& labels, const ScheduleDetails& details);

// Sets each row's status at the moment; rows without a time are unknown.
void update_air_status(std::vector<StationRow>& rows, const ListMoment& now);

// The next hour's broadcasts: the rows of that label list whose broadcast starts within the
// next 60 minutes (on a day its code allows), by start time and then kHz, their status later.
std::vector<StationRow> coming_up_rows(const LabelList& labels, const ScheduleDetails& details,
                                       const ListMoment& now);

// Those of the rows (already built) that start within the next 60 minutes, in that order.
std::vector<StationRow> starting_soon(const std::vector<StationRow>& rows, const ListMoment& now);

}  // namespace meridan
