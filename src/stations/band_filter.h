// The band filter of the station list: all bands, the six ranges of the band plan, and the
// broadcast meter bands.
#pragma once

#include <array>
#include <string_view>

#include "dial/band_plan.h"

namespace meridan {

struct BandFilter {
  std::string_view caption;  // on the list's top line
  double low_khz = 0.0;      // a row is in the band when low_khz <= kHz < high_khz
  double high_khz = 0.0;
};

namespace band_filter_rows {

constexpr double range_low(int number) {
  return kBandPlan[static_cast<std::size_t>(number - 1)].segment(0).start_khz;
}
constexpr double range_high(int number) {
  const BandRange& range = kBandPlan[static_cast<std::size_t>(number - 1)];
  double high = 0.0;
  for (int i = 0; i < range.segment_count(); ++i) {
    if (range.segment(i).end_khz > high) high = range.segment(i).end_khz;
  }
  return high;
}

}  // namespace band_filter_rows

// Tab steps forward through this table, Shift+Tab back; the first row passes every row.
// clang-format off
inline constexpr std::array<BandFilter, 21> kBandFilters = {{
    {"all",       0.0,     1e9},
    {"0.1 - 6.1",   band_filter_rows::range_low(1), band_filter_rows::range_high(1)},
    {"6.1 - 12.3",  band_filter_rows::range_low(2), band_filter_rows::range_high(2)},
    {"12.3 - 18.5", band_filter_rows::range_low(3), band_filter_rows::range_high(3)},
    {"18.5 - 24.7", band_filter_rows::range_low(4), band_filter_rows::range_high(4)},
    {"24.7 - 30.9", band_filter_rows::range_low(5), band_filter_rows::range_high(5)},
    {"30.9 - 34.0", band_filter_rows::range_low(6), band_filter_rows::range_high(6)},
    // The broadcast meter bands, as the schedules use them.
    {"120 m",  2300,  2495},
    {"90 m",   3200,  3400},
    {"75 m",   3900,  4000},
    {"60 m",   4750,  5060},
    {"49 m",   5900,  6200},
    {"41 m",   7200,  7450},
    {"31 m",   9400,  9900},
    {"25 m",  11600, 12100},
    {"22 m",  13570, 13870},
    {"19 m",  15100, 15800},
    {"16 m",  17480, 17900},
    {"15 m",  18900, 19020},
    {"13 m",  21450, 21850},
    {"11 m",  25670, 26100},
}};
// clang-format on

constexpr bool in_band(const BandFilter& band, double khz) {
  return band.low_khz <= khz && khz < band.high_khz;
}

}  // namespace meridan
