// The S-meter's words and bar for strengths in dB over S9.
#include "scan/s_meter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan {
namespace {

TEST(SMeter, Text) {
  const struct {
    double db;
    const char* text;
  } cases[] = {
      {-80.0, "S0"},   {-54.0, "S0"},   {-51.1, "S0"},   {-51.0, "S1"},   {-18.0, "S6"},
      {-12.0, "S7"},   {-3.0, "S9"},    {0.0, "S9"},     {4.9, "S9"},     {5.0, "S9+10"},
      {10.0, "S9+10"}, {24.9, "S9+20"}, {60.0, "S9+60"}, {99.0, "S9+60"}, {NAN, "S0"},
  };
  for (const auto& c : cases) EXPECT_EQ(s_meter_text(c.db), c.text) << c.db;
}

TEST(SMeter, OffsetCalibratesDbfs) {
  // A carrier at -10 dBFS with an offset of +10 reads S9; the noise beside it (-43 dBFS) S4.
  EXPECT_EQ(s_meter_text(strength_over_s9(-10.0, 10.0)), "S9");
  EXPECT_EQ(s_meter_text(strength_over_s9(-43.0, 10.0)), "S4");
  EXPECT_DOUBLE_EQ(strength_over_s9(-7.5, 0.0), -7.5);
}

TEST(SMeter, BarWidth) {
  const struct {
    double db;
    int width;
    int px;
  } cases[] = {
      {-54.0, 100, 0}, {-70.0, 100, 0}, {60.0, 100, 100}, {90.0, 100, 100}, {3.0, 114, 57},
      {0.0, 222, 105}, {0.0, 0, 0},     {0.0, -5, 0},     {NAN, 100, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(strength_bar_width(c.db, c.width), c.px) << c.db;
}

}  // namespace
}  // namespace meridan
