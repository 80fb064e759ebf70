// The S-meter's arithmetic.
#include "scan/s_meter.h"

#include <algorithm>
#include <cmath>

namespace meridan {

double strength_over_s9(double reported_db, double offset_db) {
  return reported_db + offset_db;
}

std::string s_meter_text(double db) {
  if (std::isnan(db)) return "S0";
  // From 5 dB up the rounding to tens gives at least 10, so "S9+0" cannot appear.
  if (db < 5.0) {
    // Rounds halves up: -51 dB is 3 / 6 + 0.5 = 1, so S1. At 4 dB the result is 10, which the
    // clamp brings back to 9.
    const double units = std::floor((std::max(db, kS0Db) - kS0Db) / kDbPerSUnit + 0.5);
    // Appended, not "S" + ...: g++ 12 warns wrongly of overlapping copies in the latter.
    std::string text = "S";
    return text += std::to_string(std::clamp(static_cast<int>(units), 0, 9));
  }
  const double tens = std::floor(std::min(db, kMostOverS9Db) / 10.0 + 0.5);
  std::string text = "S9+";
  return text += std::to_string(static_cast<int>(tens) * 10);
}

int strength_bar_width(double db, int width) {
  // NaN would pass through the clamp below and has no integer to round to.
  if (std::isnan(db) || width <= 0) return 0;
  const double share = (db - kS0Db) / (kMostOverS9Db - kS0Db);
  return static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * width));
}

}  // namespace meridan
