// The band plan: the six ranges of band segments from 100 kHz up, as fixed data.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "link/receiver_facts.h"
#include "screen/palette.h"

namespace meridan {

// One row of the band plan. A row with a null label closes its range.
struct BandSegment {
  // draw_range_bar tests this for 1 alone. It paints every piece whole in colour first, and for a
  // 1 then covers the part from row 104 down with inner_colour.
  std::int16_t kind = 0;          // 0 one colour; 1 two-tone, lower half in inner_colour
  // Also picks the label's colour on the bar through bar_label_colour: a kYellow piece gets a red
  // label, a kGreen one a white label.
  std::int16_t colour = 0;        // fill on the bar and the dial
  // The bar reads this just when kind is 1, so a row changed from 0 to 1 needs its own colour
  // here, or its lower half is painted in colour 0.
  std::int16_t inner_colour = 0;  // lower half of a two-tone piece; 0 (unused) for kind 0
  // Rows are filled by position, so this member has to keep its place: in the first row of kRange1
  // the fourth value, 1, lands here and the 100 after it in start_khz.
  std::int16_t spare = 0;         // carried with the plan, read by nothing
  double start_khz = 0.0;
  double end_khz = 0.0;
  const char* label = nullptr;
};

// One range of the plan: its number (1..6, the range button) and its rows, the closing
// row included.
struct BandRange {
  // Equals the index in kBandPlan plus one. draw_range_bar and Chart::extent both subtract 1 from
  // a range number to index their arrays, so the order of kBandPlan and these numbers have to
  // agree.
  int number = 0;
  std::span<const BandSegment> rows;

  // Segments before the closing row.
  constexpr int segment_count() const {
    // Nothing but a null label stops the count, and the span's index is unchecked, so rows without
    // a closing {} would be read past their end. kRange2 has 19 rows with the closing one and
    // stops at n = 18.
    int n = 0;
    while (rows[static_cast<std::size_t>(n)].label != nullptr) ++n;
    return n;
  }
  // i is not checked. 0 to segment_count() - 1 are segments; segment_count() itself gives the
  // closing row, whose frequencies are zero and whose null label must not be drawn as text.
  constexpr const BandSegment& segment(int i) const { return rows[static_cast<std::size_t>(i)]; }
};

// Sizes kBandPlan and the outer dimension of BarExtents, and bounds the numbers draw_range_bar
// accepts. Raising it without adding an entry to kBandPlan still compiles, but leaves an empty
// range whose segment_count() would read outside its span.
constexpr int kRangeCount = 6;
// The inner dimension of BarExtents, which is indexed without a check while the bar is drawn. A
// range that grows beyond 22 segments needs this raised too, or its last extents are written
// outside the range's own array.
constexpr int kMaxSegments = 22;  // range 1 has the most

namespace band_plan_rows {

// clang-format off
// Columns: kind, colour, inner_colour, spare, start_khz, end_khz, label.
inline constexpr BandSegment kRange1[] = {
    {1, kGreen,        kBrown,        1,    100,    415, "Gov/Res"},
    {0, kCyan,         0,             1,    415,    500, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,    500,    540, "Gov/Res"},
    {0, kMagenta,      0,             5,    540,   1160, "Std AM Broadcast"},
    {0, kMagenta,      0,             5,   1160,   1600, "Std AM Broadcast"},
    {1, kCyan,         kBrown,        1,   1600,   1800, "Mar Mobile/Comml"},
    {0, kRed,          0,             1,   1800,   2000, "160 MTR Amateur"},
    {1, kCyan,         kLightGreen,   1,   2000,   2200, "Int Dist/Gov/Res"},
    {0, kGreen,        0,             1,   2200,   2300, "Gov/Res"},
    {0, kYellow,       0,             1,   2300,   2500, "120 MTR SW"},
    {1, kCyan,         kBrown,        1,   2500,   2850, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,   2850,   3000, "Gov/Res"},
    {1, kGreen,        kBrown,        1,   3000,   3200, "Gov/Res"},
    {0, kYellow,       0,             1,   3200,   3400, "90 MTR SW"},
    {1, kGreen,        kBrown,        1,   3400,   3500, "Gov/Res"},
    {0, kRed,          0,             1,   3500,   4000, "80 MTR Amateur"},
    {0, kCyan,         0,             1,   4000,   4400, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,   4400,   4700, "Gov/Res"},
    {0, kYellow,       0,             1,   4700,   5320, "60 MTR SW"},
    {0, kYellow,       0,             1,   5320,   5600, "60 MTR SW"},
    {1, kGreen,        kBrown,        1,   5600,   5950, "Gov/Res"},
    {0, kYellow,       0,             1,   5950,   6100, "49 MTR SW"},
    {},
};

// Starts at 6100, where range 1 ends. Its 6200 kHz would fill 620 columns, but 8720 to 8815 is cut
// from 9.5 columns to 9 and 8815 to 9040 from 22.5 to 22, so the bar is 619 wide.
inline constexpr BandSegment kRange2[] = {
    {0, kCyan,         0,             1,   6100,   6520, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,   6520,   7000, "Gov/Res"},
    {0, kRed,          0,             1,   7000,   7300, "40 MTR Amateur"},
    {1, kGreen,        kBrown,        1,   7300,   7920, "Gov/Res"},
    {1, kGreen,        kBrown,        1,   7920,   8100, "Gov/Res"},
    {0, kCyan,         0,             1,   8100,   8720, "Maritime Mobile"},
    {0, kCyan,         0,             1,   8720,   8815, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,   8815,   9040, "Gov/Res"},
    {1, kGreen,        kBrown,        1,   9040,   9500, "Gov/Res"},
    {0, kYellow,       0,             1,   9500,   9980, "31 MTR SW"},
    {1, kGreen,        kBrown,        1,   9980,  10100, "Gov/Res"},
    {0, kRed,          0,             1,  10100,  10200, "30 MTR Amateur"},
    {1, kGreen,        kBrown,        1,  10200,  10820, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  10820,  11440, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  11440,  11650, "Gov/Res"},
    {0, kYellow,       0,             1,  11650,  12050, "25 MTR SW"},
    {1, kGreen,        kBrown,        1,  12050,  12230, "Gov/Res"},
    {0, kCyan,         0,             1,  12230,  12300, "Maritime Mobile"},
    {},
};

// Each segment here is a multiple of 10 kHz wide, so truncation loses nothing: the 15 pieces add
// up to 620 columns and end on column 630, the right edge of kBarArea.
inline constexpr BandSegment kRange3[] = {
    {0, kCyan,         0,             1,  12300,  12920, "Maritime Mobile"},
    {0, kCyan,         0,             1,  12920,  13200, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,  13200,  13600, "Gov/Res"},
    {0, kYellow,       0,             1,  13600,  13800, "22 MTR SW"},
    {1, kGreen,        kBrown,        1,  13800,  14000, "Gov/Res"},
    {0, kRed,          0,             1,  14000,  14350, "20 MTR Amateur"},
    {1, kGreen,        kBrown,        1,  14350,  14970, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  14970,  15100, "Gov/Res"},
    {0, kYellow,       0,             1,  15100,  15600, "19 MTR SW"},
    {1, kGreen,        kBrown,        1,  15600,  16220, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  16220,  16360, "Gov/Res"},
    {0, kCyan,         0,             1,  16360,  16980, "Maritime Mobile"},
    {0, kCyan,         0,             1,  16980,  17400, "Maritime Mobile"},
    {0, kYellow,       0,             1,  17400,  17900, "16 MTR SW"},
    {1, kGreen,        kBrown,        1,  17900,  18500, "Gov/Res"},
    {},
};

// Neighbours with the same label, such as 18900 to 19520 and 19520 to 19680, stay separate pieces
// of 62 and 16 columns, each with its own label and extent.
inline constexpr BandSegment kRange4[] = {
    {1, kGreen,        kBrown,        1,  18500,  18780, "Gov/Res"},
    {0, kCyan,         0,             1,  18780,  18900, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,  18900,  19520, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  19520,  19680, "Gov/Res"},
    {0, kCyan,         0,             1,  19680,  19800, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,  19800,  20420, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  20420,  21000, "Gov/Res"},
    {0, kRed,          0,             1,  21000,  21450, "15 MTR Amateur"},
    {0, kYellow,       0,             1,  21450,  21750, "13 MTR SW"},
    {1, kGreen,        kBrown,        1,  21750,  22000, "Gov/Res"},
    {0, kCyan,         0,             1,  22000,  22620, "Maritime Mobile"},
    {0, kCyan,         0,             1,  22620,  22850, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,  22850,  23470, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  23470,  24090, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  24090,  24700, "Gov/Res"},
    {},
};

// The piece from 26100 to 26170 is 7 columns wide, too narrow for the bar to label, yet it still
// gets an extent: columns 150 to 157, after 140 columns of earlier pieces.
inline constexpr BandSegment kRange5[] = {
    {1, kGreen,        kBrown,        1,  24700,  24890, "Gov/Res"},
    {0, kRed,          0,             1,  24890,  24990, "12 MTR Amateur"},
    {1, kGreen,        kBrown,        1,  24990,  25520, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  25520,  25670, "Gov/Res"},
    {0, kYellow,       0,             1,  25670,  26100, "11 MTR SW"},
    {0, kCyan,         0,             1,  26100,  26170, "Maritime Mobile"},
    {1, kGreen,        kBrown,        1,  26170,  26790, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  26790,  26900, "Gov/Res"},
    {0, kWhite,        0,             1,  26900,  27400, "Citizens Band"},
    {1, kGreen,        kBrown,        1,  27400,  28000, "Gov/Res"},
    {0, kRed,          0,             1,  28000,  28300, "10 MTR Amateur CW"},
    {0, kRed,          0,             1,  28300,  28920, "10 MTR Amateur"},
    {0, kRed,          0,             1,  28920,  29540, "10 MTR Amateur"},
    {0, kRed,          0,             1,  29540,  29700, "10 MTR Amateur"},
    {0, kBrown,        0,             1,  29700,  30000, "Commercial"},
    {1, kGreen,        kBrown,        1,  30000,  30620, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  30620,  30900, "Gov/Res"},
    {},
};

// Segment 4 ends at 33998 kHz and "Out of Range" starts at 33990: the two overlap by 8 kHz.
inline constexpr BandSegment kRange6[] = {
    {1, kGreen,        kBrown,        1,  30900,  31520, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  31520,  32140, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  32140,  32760, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  32760,  33380, "Gov/Res"},
    {1, kGreen,        kBrown,        1,  33380,  33998, "Gov/Res"},
    {0, kLightRed,     0,             1,  33990,  37100, "Out of Range"},
    {},
};
// clang-format on

}  // namespace band_plan_rows

// What a rig may report and be followed to ends where the plan ends.
static_assert(band_plan_rows::kRange6[5].end_khz * 1000.0 == static_cast<double>(kShownMaxHz));

// Range k of the plan is kBandPlan[k - 1].
inline constexpr std::array<BandRange, kRangeCount> kBandPlan = {{
    {1, band_plan_rows::kRange1},
    {2, band_plan_rows::kRange2},
    {3, band_plan_rows::kRange3},
    {4, band_plan_rows::kRange4},
    {5, band_plan_rows::kRange5},
    {6, band_plan_rows::kRange6},
}};

}  // namespace meridan
