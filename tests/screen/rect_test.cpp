// The rectangle every control is described by: its strict hit test and the points derived
// from it that drawings centre on.
#include "screen/rect.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(Rect, OnlyPointsStrictlyInsideCount) {
  constexpr Rect r = {20, 194, 78, 214};
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {49, 204, true},  {21, 195, true},  {77, 213, true},   // inside, both inner corners
      {20, 204, false}, {78, 204, false},                    // left and right edges
      {49, 194, false}, {49, 214, false},                    // top and bottom edges
      {19, 204, false}, {79, 204, false}, {49, 215, false},  // outside
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.strictly_contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  // A rectangle one pixel wide or high has no inside at all.
  EXPECT_FALSE((Rect{5, 5, 6, 9}.strictly_contains(5, 7)));
  EXPECT_FALSE((Rect{5, 5, 6, 9}.strictly_contains(6, 7)));
}

TEST(Rect, CentreRoundsTowardsTheTopLeftAndInsetMovesEverySide) {
  constexpr Rect odd = {273, 330, 369, 345};  // 15 high: the centre row rounds up
  EXPECT_EQ(odd.centre_x(), 321);
  EXPECT_EQ(odd.centre_y(), 337);
  EXPECT_EQ(odd.width(), 96);
  EXPECT_EQ(odd.inset(1), (Rect{274, 331, 368, 344}));
  EXPECT_EQ(odd.inset(-2), (Rect{271, 328, 371, 347}));
}

TEST(Rect, InsidesOverlapOnlyWhenAPointIsInsideBoth) {
  constexpr Rect a = {20, 194, 78, 214};
  struct Case {
    Rect b;
    bool overlap;
  };
  const Case cases[] = {
      {{78, 194, 136, 214}, false},  // side by side, sharing the border column
      {{49, 214, 107, 228}, false},  // below, sharing the border row
      {{76, 194, 136, 214}, true},   // column 77 inside both
      {{30, 200, 40, 210}, true},    // wholly inside
      {{79, 0, 90, 300}, false},     // apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.insides_overlap(c.b), c.overlap) << c.b.left << "," << c.b.top;
    EXPECT_EQ(c.b.insides_overlap(a), c.overlap);
  }
}

}  // namespace
}  // namespace meridan
