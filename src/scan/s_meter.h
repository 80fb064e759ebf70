// Signal strength as the receiver reports it (dB over S9: 0 is S9, -54 S0, 6 dB an S unit)
// in the words and bar a listener reads: "S0".."S9", "S9+10".."S9+60".
#pragma once

#include <string>

namespace meridan {

inline constexpr double kS0Db = -54.0;
inline constexpr double kDbPerSUnit = 6.0;
inline constexpr double kMostOverS9Db = 60.0;

// The strength in dB over S9 of what the receiver reports: a receiver that reports another
// scale (dBFS) is calibrated by the offset the listener gives (--strength-offset DB).
double strength_over_s9(double reported_db, double offset_db);

// "S0".."S9" below S9 (to the nearest S unit, nothing below S0), "S9+10".."S9+60" above it (to
// the nearest 10 dB, nothing above S9+60; under 5 dB over is still "S9").
std::string s_meter_text(double db_over_s9);

// The width of a bar of `width` pixels for the strength: 0 at S0 and below, `width` at S9+60
// and above, in proportion between.
int strength_bar_width(double db_over_s9, int width);

}  // namespace meridan
