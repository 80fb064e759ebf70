// The range bar: extents, colours, labels, the name field, and the dial cursor.
#include "dial/range_bar.h"

#include <gtest/gtest.h>

#include "screen/text.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::count_colour;

struct RangeBar : ::testing::Test {
  Surface surface;
  Chart chart;
  // Ranges count from 1 and segments from 0. The result is a reference into the chart, so it shows
  // whatever the latest draw of that range stored.
  const SegmentExtent& extent(int range, int i) { return chart.extent(range, i); }
};

TEST_F(RangeBar, ExtentsAreSummedTruncatedWidths) {
  // Each width loses its fraction before it is added, so a bar can end short. Range 1 covers 6000
  // kHz, which at 10 kHz a pixel would end at 610, but 31.5 and 8.5 pixels become 31 and 8, giving
  // 609.
  constexpr int kBarEnd[kRangeCount] = {609, 629, 630, 630, 630, 630};
  for (int range = 1; range <= kRangeCount; ++range) {
    draw_range_bar(chart, surface, range);
    const int count = chart.view.segment_count;
    EXPECT_EQ(extent(range, 0).x_left, 10);
    for (int i = 1; i < count; ++i)
      EXPECT_EQ(extent(range, i).x_left, extent(range, i - 1).x_right);
    EXPECT_EQ(extent(range, count - 1).x_right, kBarEnd[range - 1]) << "range " << range;
  }
  EXPECT_EQ(extent(1, 0).x_right - extent(1, 0).x_left, 31);  // 100-415 kHz
  EXPECT_EQ(extent(6, 4).x_right - extent(6, 4).x_left, 61);  // 33380-33998 kHz
  // The position comes from the summed widths and not from the frequency, so the overlap in the
  // plan does not show on the bar. The piece is 3110 kHz, or 311 pixels, wide: 319 + 311 = 630.
  EXPECT_EQ(extent(6, 5).x_left, 319);                        // "Out of Range"
  EXPECT_EQ(extent(6, 5).x_right, 630);
}

TEST_F(RangeBar, ResetsTheViewToTheBar) {
  // These values differ from what a fresh draw leaves, so the checks below can tell a field that
  // was reset from one that was not touched.
  chart.view.zoomed = true;
  chart.view.segment_index = 7;
  chart.view.centre_y = 104;
  draw_range_bar(chart, surface, 2);
  const DialView& v = chart.view;
  EXPECT_EQ(v.x_left, 10);
  EXPECT_EQ(v.x_right, 630);
  EXPECT_EQ(v.y_top, 29);
  EXPECT_EQ(v.y_bottom, 179);
  EXPECT_EQ(v.start_khz, 6100.0);
  EXPECT_EQ(v.end_khz, 12300.0);
  EXPECT_EQ(v.khz_per_pixel, 10.0);
  EXPECT_EQ(v.centre_y, 104);  // left as it was
  // Compared by address: the view points into the plan itself.
  EXPECT_EQ(v.range, &kBandPlan[1]);
  EXPECT_EQ(v.segment_count, 18);
  EXPECT_EQ(v.segment_index, 0);
  EXPECT_FALSE(v.zoomed);
  EXPECT_EQ(chart.cursor.dial_cursor_x, 10);
}

// Extents are kept per range, with range 3 at index 2. Drawing range 5 must leave them alone, and
// drawing range 3 again must give the same result.
TEST_F(RangeBar, OtherRangesKeepTheirExtents) {
  draw_range_bar(chart, surface, 3);
  const auto range3 = chart.extents[2];
  draw_range_bar(chart, surface, 5);
  EXPECT_EQ(chart.extents[2], range3);
  EXPECT_EQ(chart.extent(1, 0).x_right, 0);  // never drawn
  draw_range_bar(chart, surface, 3);
  EXPECT_EQ(chart.extents[2], range3);
}

TEST_F(RangeBar, FillsTwoToneHalvesAndFrames) {
  draw_range_bar(chart, surface, 1);
  struct Case {
    int index, upper, lower;
  };
  const Case cases[] = {
      {0, 2, 6},     // Gov/Res, green over brown
      {3, 5, 5},     // Std AM Broadcast, one colour
      {7, 3, 10},    // Int Dist/Gov/Res, cyan over light green
      {21, 14, 14},  // 49 MTR SW
  };
  for (const Case& c : cases) {
    // Two pixels in clears the black frame on x_left. Row 103 is the last one above the inner
    // frame's top edge at 104, so it must still have the upper colour.
    const int x = extent(1, c.index).x_left + 2;
    EXPECT_EQ(surface.pixel(x, 40), c.upper) << c.index;
    EXPECT_EQ(surface.pixel(x, 103), c.upper) << c.index;
    EXPECT_EQ(surface.pixel(x, 170), c.lower) << c.index;
    EXPECT_EQ(surface.pixel(extent(1, c.index).x_left, 60), 0) << "frame";
  }
  EXPECT_EQ(surface.pixel(12, 104), 0);  // the inner frame's top edge
  EXPECT_EQ(surface.pixel(12, 29), 0);
  EXPECT_EQ(surface.pixel(12, 179), 0);
  // Right of the bar's end the chart area is black.
  EXPECT_EQ(count_colour(surface, 0, 610, 29, 634, 179), 25 * 151);
}

TEST_F(RangeBar, LabelsInTheirColourOnlyOnWidePieces) {
  struct Case {
    int range, index, label_colour;
    bool labelled;
  };
  // The narrowest labelled piece pins the limit: 95 kHz gives 9 pixels and a label, while 8 pixels
  // gives none.
  const Case cases[] = {
      {1, 1, 15, false},   // 415-500 kHz, 8 px
      {1, 2, 15, false},   // 500-540 kHz, 4 px
      {2, 17, 15, false},  // 12230-12300 kHz, 7 px
      {5, 5, 15, false},   // 26100-26170 kHz, 7 px
      {2, 6, 15, true},    // 8720-8815 kHz, 9 px
      {1, 21, 4, true},    // 49 MTR SW
      {5, 8, 4, true},     // Citizens Band
      {1, 6, 15, true},    // 160 MTR Amateur
  };
  for (const Case& c : cases) {
    draw_range_bar(chart, surface, c.range);
    const SegmentExtent e = extent(c.range, c.index);
    // Counts strictly inside the piece's frame. This works because the label colour in each row
    // differs from the fill of that piece.
    const int label_pixels =
        count_colour(surface, c.label_colour, e.x_left + 1, 30, e.x_right - 1, 178);
    if (c.labelled) {
      EXPECT_GT(label_pixels, 0) << c.range << "/" << c.index;
      // Centred on the piece's middle column: the glyph column is x + width/2 - 4 ... + 3.
      const int mid = e.x_left + (e.x_right - e.x_left) / 2;
      // For 49 MTR SW, 15 pixels wide, mid is x_left + 7 and the glyphs may use x_left + 3 to
      // x_left + 10. The columns on either side must hold no label colour.
      EXPECT_EQ(count_colour(surface, c.label_colour, e.x_left + 1, 30, mid - 5, 178), 0);
      EXPECT_EQ(count_colour(surface, c.label_colour, mid + 4, 30, e.x_right - 1, 178), 0);
    } else {
      EXPECT_EQ(label_pixels, 0) << c.range << "/" << c.index;
    }
  }
}

TEST_F(RangeBar, ClearsTheSegmentNameField) {
  // Painted larger than the name field, so the test sees both that the field is cleared and that
  // the pixels just outside it survive.
  surface.set_colour(14);
  surface.fill_rect(480, 195, 639, 212);
  draw_range_bar(chart, surface, 4);
  EXPECT_EQ(count_colour(surface, 0, 490, 200, 633, 207), 144 * 8);
  EXPECT_EQ(surface.pixel(634, 204), 14);
  EXPECT_EQ(surface.pixel(489, 204), 14);
  EXPECT_EQ(surface.pixel(500, 199), 14);
}

TEST_F(RangeBar, RangeNumbersOutsideThePlanDrawNothing) {
  draw_range_bar(chart, surface, 0);
  draw_range_bar(chart, surface, 7);
  EXPECT_EQ(chart.view.range, nullptr);
  // A generation still at zero shows that the surface was not touched at all, not merely that it
  // looks the same.
  EXPECT_EQ(surface.generation(), 0u);
}

TEST_F(RangeBar, CursorMovesAndTheStripIsRepaintedEverySixthCall) {
  draw_dial_cursor(chart, surface, 10, Repaint::yes);
  EXPECT_EQ(surface.pixel(9, 8), 14);  // frame
  EXPECT_EQ(surface.pixel(630, 28), 14);
  EXPECT_EQ(surface.pixel(300, 20), 1);  // strip
  // The cursor line covers rows 9 to 26, which is 18 pixels; row 27 keeps the strip's colour.
  EXPECT_EQ(count_colour(surface, 14, 10, 9, 10, 26), 18);
  EXPECT_EQ(surface.pixel(10, 27), 1);

  // Colour 7 is neither the strip's nor the cursor's, and column 300 is never a cursor position
  // here, so only a full repaint can remove this pixel.
  surface.set_colour(7);
  surface.fill_rect(300, 20, 300, 20);  // a stray pixel shows when the strip is repainted
  for (int call = 1; call <= 5; ++call) {
    draw_dial_cursor(chart, surface, 100 + call, Repaint::no);
    EXPECT_EQ(surface.pixel(300, 20), 7) << call;
    // The first call erases column 10, left by the opening draw. Later ones erase the previous
    // call's column: call 2 draws at 102 and clears 101.
    EXPECT_EQ(surface.pixel(call == 1 ? 10 : 99 + call, 15), 1);  // old line erased
    EXPECT_EQ(surface.pixel(100 + call, 15), 14);
  }
  EXPECT_EQ(chart.cursor.cursor_repaint_count, 5);
  // The sixth call since the full draw repaints the strip, which removes the stray pixel and sets
  // the count back to 0.
  draw_dial_cursor(chart, surface, 200, Repaint::no);
  EXPECT_EQ(surface.pixel(300, 20), 1);
  EXPECT_EQ(chart.cursor.cursor_repaint_count, 0);
  EXPECT_EQ(chart.cursor.dial_cursor_x, 200);
  EXPECT_EQ(count_colour(surface, 14, 11, 9, 629, 26), 18);  // only the new line
}

TEST(BarLabelColour, RedOnTheLightFills) {
  // The conditional binds looser than ||, so the whole test picks the colour: 4 for fills 7, 14
  // and 15, otherwise 15.
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ(bar_label_colour(c), c == 7 || c == 14 || c == 15 ? 4 : 15);
}

}  // namespace
}  // namespace meridan
