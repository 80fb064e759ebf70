// Zooming segments onto the dial: the view, the box, scale, label marks and arrow buttons.
#include "dial/zoom.h"

#include <gtest/gtest.h>

#include <string>

#include "dial/range_bar.h"
#include "screen/text.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::count_colour;
using testing::same_pixels;

struct Zoom : ::testing::Test {
  Surface surface;
  Chart chart;
  LabelList labels;

  // Zooms segment i of the range drawn first.
  int zoom(int range, int i) {
    draw_range_bar(chart, surface, range);
    return zoom_index(chart, surface, labels, i);
  }
  // The vertical text as the dial would draw it, compared over a column band.
  bool shows_text(Align align, const std::string& text, int x, int y, int colour, int y1, int y2) {
    Surface expected = surface;
    expected.set_colour(colour);
    draw_text(expected, align, text, x, y, Direction::vertical);
    return same_pixels(expected, surface, x - 4, y1, x + 3, y2) &&
           count_colour(surface, colour, x - 4, y1, x + 3, y2) > 0;
  }
};

TEST_F(Zoom, PlacesTheSegmentOnTheDial) {
  struct Case {
    int range, index, x_left, x_right;
    double start, end;
  };
  const Case cases[] = {
      {1, 3, 10, 630, 540, 1160},         // Std AM Broadcast, 620 px
      {1, 21, 245, 395, 5950, 6100},      // 49 MTR SW
      {1, 1, 278, 363, 415, 500},         // Maritime Mobile, 85 px
      {6, 5, -1235, 1875, 33990, 37100},  // Out of Range, wider than the screen
  };
  for (const Case& c : cases) {
    ASSERT_EQ(zoom(c.range, c.index), 1);
    const DialView& v = chart.view;
    EXPECT_EQ(v.x_left, c.x_left);
    EXPECT_EQ(v.x_right, c.x_right);
    EXPECT_EQ(v.start_khz, c.start);
    EXPECT_EQ(v.end_khz, c.end);
    EXPECT_EQ(v.khz_per_pixel, 1.0);
    EXPECT_EQ(v.centre_y, 104);
    EXPECT_EQ(v.y_top, 29);
    EXPECT_EQ(v.y_bottom, 179);
    EXPECT_EQ(v.segment_index, c.index);
    EXPECT_TRUE(v.zoomed);
  }
}

TEST_F(Zoom, DrawsTheBoxCentreLineAndName) {
  ASSERT_EQ(zoom(1, 3), 1);            // Std AM Broadcast: the box spans the chart area
  EXPECT_EQ(surface.pixel(6, 60), 0);  // frame
  EXPECT_EQ(surface.pixel(634, 60), 0);
  EXPECT_EQ(surface.pixel(7, 60), 5);
  EXPECT_EQ(surface.pixel(633, 170), 5);  // one colour, lower half too
  EXPECT_EQ(surface.pixel(10, 104), 15);  // centre line, white on magenta
  EXPECT_EQ(surface.pixel(630, 105), 15);

  ASSERT_EQ(zoom(1, 21), 1);             // 49 MTR SW: yellow, red dial
  EXPECT_EQ(surface.pixel(240, 60), 0);  // chart area cleared outside the box
  EXPECT_EQ(surface.pixel(241, 60), 0);  // box frame at x_left - 4
  EXPECT_EQ(surface.pixel(242, 60), 14);
  EXPECT_EQ(surface.pixel(399, 60), 0);
  EXPECT_EQ(surface.pixel(400, 60), 0);
  EXPECT_EQ(count_colour(surface, 4, 245, 104, 395, 105), 2 * 151);
  EXPECT_EQ(surface.pixel(244, 104), 14);
  EXPECT_EQ(surface.pixel(396, 105), 14);

  // The name field: blocks cleared, then the label in yellow from x 490.
  Surface expected = surface;
  expected.set_colour(0);
  expected.fill_rect(490, 200, 633, 207);
  expected.set_colour(14);
  draw_text(expected, Align::start, "49 MTR SW", 490, 204, Direction::horizontal);
  EXPECT_TRUE(same_pixels(expected, surface, 480, 195, 639, 212));
  EXPECT_GT(count_colour(surface, 14, 490, 200, 561, 207), 0);
}

TEST_F(Zoom, ClipsAWideSegmentToTheScreen) {
  ASSERT_EQ(zoom(6, 5), 1);
  EXPECT_EQ(count_colour(surface, 12, 6, 30, 634, 103),
            629 * 74 - count_colour(surface, 15, 6, 30, 634, 103));
  EXPECT_EQ(count_colour(surface, 15, 0, 104, 639, 105), 2 * 640);  // centre line, white
  // Columns of the scale that fall on the screen: d = 1300 at x 65, 1350 at x 115.
  EXPECT_EQ(surface.pixel(65, 84), 15);
  EXPECT_EQ(surface.pixel(115, 94), 15);
  EXPECT_EQ(surface.pixel(115, 93), 12);
  EXPECT_TRUE(shows_text(Align::end, "35.29", 65, 76, 15, 29, 83));
}

TEST_F(Zoom, ScaleOfFortyNineMetres) {
  ASSERT_EQ(zoom(1, 21), 1);
  // Long ticks rows 84-104 with numbers ending at y 76; a short tick rows 94-104 at 6000 kHz.
  EXPECT_EQ(count_colour(surface, 4, 245, 84, 245, 103), 20);
  EXPECT_EQ(count_colour(surface, 4, 345, 84, 345, 103), 20);
  EXPECT_EQ(count_colour(surface, 4, 295, 94, 295, 103), 10);
  EXPECT_EQ(surface.pixel(295, 93), 14);
  EXPECT_TRUE(shows_text(Align::end, "5.95", 245, 76, 4, 29, 83));
  EXPECT_TRUE(shows_text(Align::end, "6.05", 345, 76, 4, 29, 83));
  // Nothing at x_right, nor between the ticks.
  EXPECT_EQ(count_colour(surface, 4, 391, 29, 398, 103), 0);
  EXPECT_EQ(count_colour(surface, 4, 250, 29, 290, 103), 0);
}

TEST_F(Zoom, MaritimeMobileHasOneNumberAndOneShortTick) {
  ASSERT_EQ(zoom(1, 1), 1);
  EXPECT_TRUE(shows_text(Align::end, "415.0", 278, 76, 15, 29, 83));
  EXPECT_EQ(count_colour(surface, 15, 328, 94, 328, 103), 10);
  EXPECT_EQ(count_colour(surface, 15, 283, 29, 323, 103), 0);
  EXPECT_EQ(count_colour(surface, 15, 333, 29, 362, 103), 0);
}

TEST(ScaleNumber, SwitchesToMegahertzAbove1600) {
  struct Case {
    double khz;
    const char* text;
  };
  const Case cases[] = {{415, "415.0"}, {1160, "1160.0"}, {1560, "1560.0"}, {1600, "1600.0"},
                        {1700, "1.70"}, {5950, "5.95"},   {6050, "6.05"},   {35290, "35.29"}};
  for (const Case& c : cases) EXPECT_EQ(scale_number(c.khz), c.text);
}

TEST(DialColour, RedOnTheLightFills) {
  for (int c = 0; c < 16; ++c) {
    const bool light = c == 15 || c == 7 || c == 14 || c == 10 || c == 11;
    EXPECT_EQ(caption_colour(c), light ? 4 : 15) << c;
  }
}

TEST_F(Zoom, MissesChangeNothing) {
  draw_range_bar(chart, surface, 1);
  const DialView before = chart.view;
  const auto generation = surface.generation();
  // A boundary column between pieces, the bar's own edges, left of it, right of its end.
  for (const int x : {41, 49, 10, 5, 609, 610, 630}) {
    EXPECT_EQ(zoom_segment(chart, surface, labels, x), 0) << x;
  }
  EXPECT_EQ(surface.generation(), generation);
  EXPECT_FALSE(chart.view.zoomed);
  EXPECT_EQ(chart.view.x_left, before.x_left);
  EXPECT_EQ(chart.view.start_khz, before.start_khz);
}

TEST_F(Zoom, NothingBeforeAnyRangeIsDrawn) {
  EXPECT_EQ(zoom_segment(chart, surface, labels, 100), 0);
  arrow_action(chart, surface, labels, 3);
  EXPECT_EQ(surface.generation(), 0u);
}

TEST_F(Zoom, OnTheDialThePointerIsResolvedAgainstTheBar) {
  ASSERT_EQ(zoom(1, 21), 1);  // dial of 49 MTR SW, x 245-395
  // Column 330 lies on the dial, but on the bar it is inside segment 13 (90 MTR SW, 319-339).
  ASSERT_EQ(zoom_segment(chart, surface, labels, 330), 1);
  EXPECT_EQ(chart.view.segment_index, 13);
  EXPECT_EQ(chart.view.start_khz, 3200.0);
}

TEST_F(Zoom, RightPressParksZoomsAndGoesBack) {
  testing::RecordingPointerDriver driver;
  Pointer pointer(driver);
  draw_range_bar(chart, surface, 1);
  right_press(chart, surface, pointer, labels, 400, 412, 77);
  using Move = std::pair<int, int>;
  EXPECT_EQ(driver.moves, (std::vector<Move>{{30, 230}, {412, 77}}));
  EXPECT_TRUE(chart.view.zoomed);
  EXPECT_EQ(chart.view.start_khz, 4000.0);  // column 400 of range 1: Maritime Mobile, 399-439

  driver.moves.clear();
  right_press(chart, surface, pointer, labels, 620, 5, 5);  // right of the bar: no zoom
  EXPECT_EQ(driver.moves, (std::vector<Move>{{30, 230}, {5, 5}}));
  EXPECT_EQ(chart.view.start_khz, 4000.0);
}

TEST_F(Zoom, ArrowsStepThroughTheRange) {
  draw_range_bar(chart, surface, 6);
  const auto generation = surface.generation();
  arrow_action(chart, surface, labels, 1);  // left on segment 0: nothing
  EXPECT_EQ(surface.generation(), generation);
  EXPECT_FALSE(chart.view.zoomed);

  arrow_action(chart, surface, labels, 3);  // centre on the bar: segment 0
  EXPECT_TRUE(chart.view.zoomed);
  EXPECT_EQ(chart.view.segment_index, 0);
  EXPECT_EQ(chart.view.start_khz, 30900.0);

  for (int i = 1; i <= 5; ++i) {
    arrow_action(chart, surface, labels, 2);
    EXPECT_EQ(chart.view.segment_index, i);
  }
  EXPECT_EQ(chart.view.start_khz, 33990.0);
  const auto last = surface.generation();
  arrow_action(chart, surface, labels, 2);  // right on the last: nothing
  EXPECT_EQ(surface.generation(), last);
  EXPECT_EQ(chart.view.segment_index, 5);

  arrow_action(chart, surface, labels, 1);
  EXPECT_EQ(chart.view.segment_index, 4);
  EXPECT_EQ(chart.view.start_khz, 33380.0);
  arrow_action(chart, surface, labels, 0);
  EXPECT_EQ(chart.view.segment_index, 4);
}

TEST(ArrowButtons, HitTestIsStrict) {
  struct Case {
    int x, y, hit;
  };
  const Case cases[] = {
      {160, 204, 1}, {151, 195, 1}, {169, 213, 1}, {200, 204, 2}, {191, 204, 2}, {209, 204, 2},
      {180, 204, 3}, {171, 204, 3}, {189, 204, 3}, {150, 204, 0}, {170, 204, 0}, {190, 204, 0},
      {210, 204, 0}, {160, 194, 0}, {160, 214, 0}, {100, 204, 0}, {180, 150, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(hit_arrow_buttons(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(ArrowButtons, TwoFilledTrianglesAndARedDisc) {
  Surface surface;
  draw_arrow_buttons(surface);
  EXPECT_EQ(surface.pixel(150, 194), 4);  // frames
  EXPECT_EQ(surface.pixel(210, 214), 4);
  EXPECT_EQ(surface.pixel(170, 204), 4);
  EXPECT_EQ(surface.pixel(160, 204), 4);  // inside the left triangle
  EXPECT_EQ(surface.pixel(168, 199), 4);
  EXPECT_EQ(surface.pixel(153, 197), 14);  // outside it
  EXPECT_EQ(surface.pixel(153, 211), 14);
  EXPECT_EQ(surface.pixel(200, 204), 4);  // inside the right triangle
  EXPECT_EQ(surface.pixel(207, 197), 14);
  EXPECT_EQ(surface.pixel(180, 204), 4);  // the disc
  EXPECT_EQ(surface.pixel(172, 204), 4);
  EXPECT_EQ(surface.pixel(172, 197), 14);
  EXPECT_EQ(surface.pixel(188, 211), 14);
  EXPECT_EQ(count_colour(surface, 4, 0, 0, 639, 193), 0);  // nothing leaked
  EXPECT_EQ(count_colour(surface, 4, 0, 215, 639, 479), 0);
  EXPECT_EQ(count_colour(surface, 4, 0, 194, 149, 214), 0);
  EXPECT_EQ(count_colour(surface, 4, 211, 194, 639, 214), 0);
}

struct LabelMarks : Zoom {
  void SetUp() override {
    labels.store_label("Below", 5900);
    labels.store_label("A", 5950);
    labels.store_label("Half", 5975.5);  // no column has this frequency
    labels.store_label("B", 5980);
    labels.store_label("C", 6000);
    labels.store_label("Edge", 6100);
    labels.store_label("Above", 6200);
  }
  // Mark ticks hang rows 104-114; the centre line takes 104 and 105.
  bool tick(int x) { return count_colour(surface, 4, x, 106, x, 114) == 9; }
  bool anything_below(int x) { return count_colour(surface, 4, x, 106, x, 179) > 0; }
};

TEST_F(LabelMarks, MarksLabelsAtTheirColumns) {
  ASSERT_EQ(zoom(1, 21), 1);
  EXPECT_TRUE(tick(245));
  EXPECT_TRUE(tick(275));  // after the fractional label
  EXPECT_TRUE(tick(295));
  EXPECT_FALSE(anything_below(395));
  EXPECT_FALSE(anything_below(270));
  EXPECT_FALSE(anything_below(271));
  EXPECT_EQ(surface.pixel(245, 115), 14);
  // The name hangs from y 124, one character below the other.
  Surface expected = surface;
  expected.set_colour(4);
  draw_text(expected, Align::start, "C", 295, 124, Direction::vertical);
  EXPECT_TRUE(same_pixels(expected, surface, 291, 115, 298, 179));
  EXPECT_GT(count_colour(surface, 4, 291, 124, 298, 131), 0);
  // Nothing else below the line: only the four columns of the three names and ticks.
  const int total = count_colour(surface, 4, 242, 106, 398, 179);
  const int marked = count_colour(surface, 4, 241, 106, 249, 179) +
                     count_colour(surface, 4, 271, 106, 279, 179) +
                     count_colour(surface, 4, 291, 106, 299, 179);
  EXPECT_EQ(total, marked);
}

TEST_F(LabelMarks, NothingWhileTheListHasErrors) {
  labels.label_error_count = 1;
  ASSERT_EQ(zoom(1, 21), 1);
  EXPECT_EQ(count_colour(surface, 4, 242, 106, 398, 179), 0);
}

TEST_F(LabelMarks, NothingOnASegmentWithoutLabels) {
  ASSERT_EQ(zoom(1, 19), 1);  // 5320-5600 kHz, yellow: a red dial
  EXPECT_EQ(count_colour(surface, 4, 0, 106, 639, 179), 0);
  ASSERT_EQ(zoom(1, 0), 1);  // 100-415 kHz, below every label
  EXPECT_EQ(count_colour(surface, 15, 0, 106, 639, 179), 0);
}

TEST_F(LabelMarks, AnEmptyNameGetsATickOnly) {
  labels.clear();
  labels.store_label("", 6050);
  ASSERT_EQ(zoom(1, 21), 1);
  EXPECT_TRUE(tick(345));
  EXPECT_EQ(count_colour(surface, 4, 341, 115, 348, 179), 0);
}

TEST_F(LabelMarks, ManyLabelsBetweenColumnsDoNotHideLaterOnes) {
  labels.clear();
  // 100 000 labels at fractions of a kHz across the dial, then whole ones.
  for (int k = 0; k < 100000; ++k) labels.store_label("x", 5950.0005 + k * 0.0014);
  labels.store_label("Late", 6090);
  labels.store_label("Later", 6099);
  ASSERT_EQ(zoom(1, 21), 1);
  EXPECT_TRUE(tick(385));
  EXPECT_TRUE(tick(394));
}

}  // namespace
}  // namespace meridan
