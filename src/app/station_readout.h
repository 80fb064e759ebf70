// "What's on here": while the pointer rests on the zoomed dial with no button down, the
// message line names the stations within a few kHz of it, nearest first, and what the
// schedule says of the nearest one that came from an import.
#pragma once

#include <cstdint>
#include <string>

#include "dial/chart.h"
#include "labels/label_files.h"
#include "labels/label_list.h"
#include "labels/schedule_details.h"
#include "platform/platform.h"
#include "screen/surface.h"

namespace meridan {

// Labels this far from the pointer's frequency, or nearer, are named.
constexpr double kReadoutReachKhz = 5.0;

struct StationReadout {
  int last_x = -1;  // the pointer as the previous pass saw it
  int last_y = -1;
  int shown_x = -1;  // the dial column of the readout last shown; -1 when none is
  std::string shown_text;
  // The schedule details of the database in the list, loaded when first needed.
  std::string details_file;
  std::uint64_t details_generation = 0;
  bool details_loaded = false;
  ScheduleDetails details;
};

// The schedule details of the database in the list, loaded again when it changed.
const ScheduleDetails& details_of(StationReadout& readout, const LabelDatabase& database);

// The readout for the frequency: "5975 BBC  5980 CRI  5970 RRI" (labels within
// kReadoutReachKhz, nearest first, of two equally near the higher first), then, for the
// nearest label whose details still name it, "   CRI: China Radio Int., C, 1400-1457"; cut to
// the message line's 74 characters at a word's end. Empty when no label is that near.
std::string station_readout_text(const LabelList& labels, const ScheduleDetails& details,
                                 double khz);

// Once a pass, after the controls and while no prompt is open. The pointer at rest (where the
// previous pass saw it) on a column of the zoomed dial with no button down shows the
// readout of that column, once: a message shown later stays until the pointer rests on
// another column. Off the dial, a readout still on the message line is cleared. Nothing
// while the list has errors (the dial shows no marks then). The text colour in force is
// left as it was.
void update_station_readout(StationReadout& readout, const DialView& view,
                            const LabelDatabase& database, Surface& surface,
                            const PointerStatus& sample);

}  // namespace meridan
