// Invariants of the fixed band plan.
#include "dial/band_plan.h"

#include <gtest/gtest.h>

#include <string_view>

namespace meridan {
namespace {

// A range's number is its index plus one, and its rows hold one entry more than segment_count()
// reports. That extra entry is the closing row, so segment(segment_count()) is a valid read here
// and not one past the end.
TEST(BandPlan, RangesHoldTheirSegmentCounts) {
  constexpr int kCounts[kRangeCount] = {22, 18, 15, 15, 17, 6};
  int total = 0;
  for (int r = 0; r < kRangeCount; ++r) {
    const BandRange& range = kBandPlan[static_cast<std::size_t>(r)];
    EXPECT_EQ(range.number, r + 1);
    EXPECT_EQ(range.segment_count(), kCounts[r]) << "range " << r + 1;
    // The closing row: no label, start 0.
    const BandSegment& end = range.segment(range.segment_count());
    EXPECT_EQ(end.label, nullptr);
    EXPECT_EQ(end.start_khz, 0.0);
    EXPECT_EQ(static_cast<int>(range.rows.size()), kCounts[r] + 1);
    total += range.segment_count();
  }
  // 22 + 18 + 15 + 15 + 17 + 6 = 93. Adding or removing a segment means changing both its range's
  // count above and this sum.
  EXPECT_EQ(total, 93);
  static_assert(kBandPlan[0].segment_count() == 22, "the plan is usable at compile time");
}

TEST(BandPlan, SegmentsAreAdjacentExceptTheOverlapInRangeSix) {
  // Carried across ranges and not reset for each, so the first segment of a range must start
  // exactly where the last range ended. The seed makes the plan itself start at 100 kHz.
  double previous_end = 100.0;
  for (const BandRange& range : kBandPlan) {
    for (int i = 0; i < range.segment_count(); ++i) {
      const BandSegment& s = range.segment(i);
      // The one exception: this segment starts 8 kHz below the end of the segment before it, so a
      // frequency from 33990 to 33998 lies in both.
      if (range.number == 6 && i == 5) {
        EXPECT_EQ(previous_end, 33998.0);
        EXPECT_EQ(s.start_khz, 33990.0);
      } else {
        EXPECT_EQ(s.start_khz, previous_end) << "range " << range.number << " #" << i;
      }
      EXPECT_LT(s.start_khz, s.end_khz);
      previous_end = s.end_khz;
    }
  }
  EXPECT_EQ(previous_end, 37100.0);
}

TEST(BandPlan, FieldRulesHold) {
  for (const BandRange& range : kBandPlan) {
    for (int i = 0; i < range.segment_count(); ++i) {
      const BandSegment& s = range.segment(i);
      // Compared by content through string_view, since == on two char pointers would compare
      // addresses.
      const bool am = std::string_view(s.label) == "Std AM Broadcast";
      EXPECT_EQ(s.spare, am ? 5 : 1) << s.label;
      if (s.kind == 0) {
        EXPECT_EQ(s.inner_colour, 0) << s.label;
      }
      EXPECT_TRUE(s.kind == 0 || s.kind == 1);
      EXPECT_GE(s.colour, 0);
      EXPECT_LE(s.colour, 15);
    }
  }
}

TEST(BandPlan, SpotChecksAgainstThePlan) {
  struct Row {
    int range, index, kind, colour, inner;
    double start, end;
    const char* label;
  };
  const Row rows[] = {
      {1, 7, 1, 3, 10, 2000, 2200, "Int Dist/Gov/Res"},
      {1, 21, 0, 14, 0, 5950, 6100, "49 MTR SW"},
      {2, 6, 0, 3, 0, 8720, 8815, "Maritime Mobile"},
      {5, 8, 0, 15, 0, 26900, 27400, "Citizens Band"},
      {5, 10, 0, 4, 0, 28000, 28300, "10 MTR Amateur CW"},
      {5, 14, 0, 6, 0, 29700, 30000, "Commercial"},
      {6, 5, 0, 12, 0, 33990, 37100, "Out of Range"},
  };
  for (const Row& r : rows) {
    // The rows give the range number from 1, while kBandPlan is indexed from 0; the segment index
    // is already from 0.
    const BandSegment& s = kBandPlan[static_cast<std::size_t>(r.range - 1)].segment(r.index);
    EXPECT_EQ(s.kind, r.kind) << r.label;
    EXPECT_EQ(s.colour, r.colour) << r.label;
    EXPECT_EQ(s.inner_colour, r.inner) << r.label;
    EXPECT_EQ(s.start_khz, r.start) << r.label;
    EXPECT_EQ(s.end_khz, r.end) << r.label;
    EXPECT_STREQ(s.label, r.label);
  }
}

}  // namespace
}  // namespace meridan
