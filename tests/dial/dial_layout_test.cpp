// The controls around the chart are drawn and hit where their rows say, and their insides do
// not overlap, so a moved row that lands on another control is caught.
#include "dial/dial_layout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dial/tuning.h"
#include "dial/zoom.h"

namespace meridan {
namespace {

// Each control is drawn and then probed at coordinates taken from its own row, so moving a row
// moves the expectations with it. What is held fixed is that drawing and hit testing agree on the
// same rectangle.
TEST(DialLayout, ArrowsAndFineTuneAreDrawnAndHitByTheirRows) {
  Surface surface;
  draw_arrow_buttons(surface);
  const ArrowButtons& a = kArrowButtons;
  const std::pair<Rect, ArrowHit> arrows[] = {
      {a.previous, ArrowHit::previous}, {a.current, ArrowHit::current}, {a.next, ArrowHit::next}};
  for (const auto& [r, hit] : arrows) {
    EXPECT_EQ(surface.pixel(r.left, r.top), a.ink);
    EXPECT_EQ(surface.pixel(r.right, r.bottom), a.ink);
    // The outline is drawn on the edge pixels, but those edges do not count as a hit: the first
    // row that does is top + 1.
    EXPECT_EQ(hit_arrow_buttons(r.centre_x(), r.top + 1), static_cast<int>(hit));
    EXPECT_EQ(hit_arrow_buttons(r.centre_x(), r.top), static_cast<int>(ArrowHit::none));
    EXPECT_EQ(hit_arrow_buttons(r.centre_x(), r.bottom), static_cast<int>(ArrowHit::none));
  }

  TuningState tuning;
  draw_fine_tune(tuning, surface, kFineCentre, Full::yes);
  const Rect& box = kFineTune.caption_box;
  EXPECT_EQ(surface.pixel(box.left, box.bottom), kFineTune.ink);
  EXPECT_EQ(surface.pixel(kFineCentre, kFineTune.strip.top + 1), kFineTune.ink);  // its cursor
  EXPECT_TRUE(on_fine_tune_box(box.centre_x(), box.centre_y()));
  // The innermost corner pixel still counts, which fixes the hit area as everything strictly
  // between the edges.
  EXPECT_TRUE(on_fine_tune_box(box.left + 1, box.bottom - 1));
  // Each point lies on one edge and at the centre of the other axis, so a failure points to a
  // single bound.
  for (const auto& [x, y] : {std::pair{box.left, box.centre_y()},
                             {box.right, box.centre_y()},
                             {box.centre_x(), box.top},
                             {box.centre_x(), box.bottom}}) {
    EXPECT_FALSE(on_fine_tune_box(x, y)) << x << "," << y;
  }
}

TEST(DialLayout, NoTwoControlsOverlap) {
  const std::pair<const char*, Rect> rows[] = {
      {"chart", kChartArea},
      {"cursor strip", kDialCursorStrip.box},
      {"fine-tune strip", kFineTune.strip},
      {"fine-tune caption", kFineTune.caption_box},
      {"offset box", kFineTune.offset_box},
      {"previous", kArrowButtons.previous},
      {"current", kArrowButtons.current},
      {"next", kArrowButtons.next},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // Starting at i + 1 tests each pair once and never a rectangle against itself: 28 pairs for
    // the eight rows. A new control needs a row here to be covered.
    for (std::size_t j = i + 1; j < std::size(rows); ++j) {
      EXPECT_FALSE(rows[i].second.insides_overlap(rows[j].second))
          << rows[i].first << " / " << rows[j].first;
    }
  }
}

}  // namespace
}  // namespace meridan
