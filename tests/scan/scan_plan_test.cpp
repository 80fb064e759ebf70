// The frequencies of a segment at a step, and of a given list.
#include "scan/scan_plan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan {
namespace {

TEST(ScanPlan, SegmentSteps) {
  const struct {
    double low, high;
    int step;
    std::vector<double> khz;
  } cases[] = {
      {5950.0, 5970.0, 5, {5950.0, 5955.0, 5960.0, 5965.0, 5970.0}},
      {5951.0, 5969.0, 5, {5955.0, 5960.0, 5965.0}},            // on whole steps
      {5970.0, 5950.0, 10, {5950.0, 5960.0, 5970.0}},           // turned
      {7000.0, 7002.0, 0, {7000.0, 7001.0, 7002.0}},            // the step at least 1
      {7000.0, 7300.0, 500, {7000.0, 7100.0, 7200.0, 7300.0}},  // at most 100
      {7001.0, 7004.0, 5, {}},
      {7000.0, 7000.0, 5, {7000.0}},
      {NAN, 7000.0, 5, {}},
  };
  for (const auto& c : cases) {
    const ScanPlan plan = segment_plan(c.low, c.high, c.step);
    EXPECT_EQ(plan.khz, c.khz) << c.low << " " << c.high << " " << c.step;
    EXPECT_EQ(plan.skipped.size(), plan.khz.size());
    EXPECT_EQ(frequencies_left(plan), plan.khz.size());
  }
  // A wide segment at 1 kHz: every step exact, none lost to rounding.
  const ScanPlan wide = segment_plan(33990.0, 37100.0, 1);
  EXPECT_EQ(wide.khz.size(), 3111u);
  EXPECT_DOUBLE_EQ(wide.khz.back(), 37100.0);
}

TEST(ScanPlan, ListKeepsOrderOnceEach) {
  const ScanPlan plan = list_plan({9410.0, 6195.0, 9410.0, NAN, 7100.5});
  EXPECT_EQ(plan.khz, (std::vector<double>{9410.0, 6195.0, 7100.5}));
  ScanPlan skipped = plan;
  skipped.skipped[1] = true;
  EXPECT_EQ(frequencies_left(skipped), 2u);
}

}  // namespace
}  // namespace meridan
