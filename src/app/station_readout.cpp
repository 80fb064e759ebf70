// Finding the labels near the pointer and keeping the readout on the message line.
#include "app/station_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dial/tuning.h"
#include "screen/layout.h"
#include "screen/text_fit.h"

namespace meridan {

namespace {

// Turns a pointer resting on the zoomed dial into a line of text and takes that line away again.
// Each pass goes through update_station_readout, which converts the pointer's column to a
// frequency, has station_readout_text build the words from the labels and the details kept by
// details_of, and shows them. StationReadout carries the pointer's last place and the last readout
// between passes, so the same object must be handed in each time.
constexpr int kReadoutColour = kYellow;

// Whole kHz without a fraction, others with what they have: 5980, 6010.5.
std::string khz_label_text(double khz) {
  char text[32];
  // Three decimals are always printed, so the loop below stops at the point at the latest:
  // 5980.000 becomes "5980." and then "5980", keeping its own last zero.
  std::snprintf(text, sizeof text, "%.3f", khz);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

bool readout_on_line(const Surface& surface, const std::string& text) {
  return !text.empty() && message_line_shows(surface, text);
}

void show_in_yellow(Surface& surface, std::string_view text) {
  const int colour = surface.text_colour();
  surface.set_text_colour(kReadoutColour);
  show_message(surface, text);
  surface.set_text_colour(colour);
}

}  // namespace

// Both the file and the list's generation must match for the kept details to serve again;
// details_loaded forces the first load, when the defaults might match by chance. The reference is
// into readout, and its contents change at the next reload.
const ScheduleDetails& details_of(StationReadout& readout, const LabelDatabase& database) {
  if (!readout.details_loaded || readout.details_file != database.current_database_file ||
      readout.details_generation != database.list.generation()) {
    readout.details = database.current_database_file.empty()
                          ? ScheduleDetails{}
                          : load_details_file(database.current_database_file);
    readout.details_file = database.current_database_file;
    readout.details_generation = database.list.generation();
    readout.details_loaded = true;
  }
  return readout.details;
}

std::string station_readout_text(const LabelList& labels, const ScheduleDetails& details,
                                 double khz) {
  std::vector<LabelList::const_iterator> near;
  for (auto label = labels.lower_bound(khz - kReadoutReachKhz);
       label != labels.end() && label->first <= khz + kReadoutReachKhz; ++label) {
    near.push_back(label);
  }
  // At 5975 kHz, 5980 and 5970 are both 5 away, so 5980 comes first; the stable sort leaves labels
  // of one frequency in list order.
  std::stable_sort(near.begin(), near.end(), [khz](const auto& a, const auto& b) {
    const double da = std::fabs(a->first - khz);
    const double db = std::fabs(b->first - khz);
    return da != db ? da < db : a->first > b->first;
  });
  std::string text;
  std::string about;
  for (const auto& label : near) {
    if (!text.empty()) text += "  ";
    text += khz_label_text(label->first);
    if (!label->second.empty()) text += " " + label->second;
    const auto found = details.find(label->first);
    // Details are found by frequency alone, so the name must match too, or a renamed label would
    // get another station's schedule. The first match in order of nearness wins.
    if (about.empty() && found != details.end() && found->second.name == label->second &&
        !label->second.empty()) {
      const StationDetails& d = found->second;
      about = label->second + ": " + d.station;
      if (!d.language.empty()) about += ", " + d.language;
      if (!d.time.empty()) about += ", " + d.time;
    }
  }
  if (!about.empty()) text += "   " + about;
  return cut_at_word(text, kMessageCells);
}

void update_station_readout(StationReadout& readout, const DialView& view,
                            const LabelDatabase& database, Surface& surface,
                            const PointerStatus& sample) {
  // Compared before the two lines below overwrite the previous place.
  const bool at_rest = sample.x == readout.last_x && sample.y == readout.last_y;
  readout.last_x = sample.x;
  readout.last_y = sample.y;
  const bool on_dial = view.zoomed && on_tuning_surface(view, sample.x, sample.y) &&
                       sample.x < view.x_right && sample.x >= kChartArea.left &&
                       sample.x <= kChartArea.right;
  if (!on_dial) {
    if (readout.shown_x >= 0 && readout_on_line(surface, readout.shown_text)) {
      show_message(surface, "");
    }
    // Forgetting the column lets the same one show its readout again when the pointer comes back.
    readout.shown_x = -1;
    return;
  }
  if (!at_rest || sample.buttons != 0 || sample.x == readout.shown_x ||
      database.list.label_error_count != 0) {
    return;
  }
  const double khz = view.start_khz + (sample.x - view.x_left) * view.khz_per_pixel;
  const std::string text = station_readout_text(database.list, details_of(readout, database), khz);
  if (text.empty()) {
    // Nothing near: a readout of another column that is still shown would mislead.
    if (readout.shown_x >= 0 && readout_on_line(surface, readout.shown_text)) {
      show_message(surface, "");
    }
  } else {
    show_in_yellow(surface, text);
  }
  // Kept even when nothing was found: the column counts as done and is not looked up on each pass,
  // and the empty text never passes for a readout on the line.
  readout.shown_x = sample.x;
  readout.shown_text = text;
}

}  // namespace meridan
