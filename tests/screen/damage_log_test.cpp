// The rectangles the framebuffer says it drew: every pixel an operation changes lies in them,
// they are the operation's own box (clipped), the log forgets only what it says it forgot, and
// merging keeps every pixel covered.
#include "screen/damage_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "screen/surface.h"
#include "screen/text.h"

namespace meridan {
namespace {

// The right and bottom edges are exclusive: {10, 20, 21, 21} holds x from 10 to 30 and y from 20
// to 40.
bool inside(const std::vector<DamageRect>& rects, int x, int y) {
  return std::any_of(rects.begin(), rects.end(), [&](const DamageRect& r) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  });
}

// A framebuffer with something everywhere, so every operation changes pixels.
Surface striped() {
  Surface s;
  for (int y = 0; y < kScreenHeight; y += 4) {
    s.set_colour(1 + y / 4 % 14);
    s.fill_rect(0, y, kScreenWidth - 1, y + 3);
  }
  return s;
}

// The generation is taken before drawing, so the answer holds this drawing alone and not the
// stripes painted earlier. A false answer would mean the log had already forgotten part of it.
std::vector<DamageRect> drawn_by(Surface& s, const std::function<void(Surface&)>& draw) {
  const std::uint64_t before = s.generation();
  draw(s);
  std::vector<DamageRect> rects;
  EXPECT_TRUE(s.drawn_since(before, rects));
  return rects;
}

struct Operation {
  const char* what;
  std::function<void(Surface&)> draw;
  std::vector<DamageRect> rects;  // what the framebuffer must say it drew, newest first
  bool exact = true;              // false: only checked to cover what changed
};

const std::vector<Operation>& operations() {
  static const std::vector<Operation> kOperations = {
      {"fill", [](Surface& s) { s.fill_rect(30, 40, 10, 20); }, {{10, 20, 21, 21}}},
      {"fill off the corner", [](Surface& s) { s.fill_rect(-5, -9, 3, 2); }, {{0, 0, 4, 3}}},
      {"fill off the screen", [](Surface& s) { s.fill_rect(700, 10, 800, 20); }, {}},
      {"frame: its four sides",
       [](Surface& s) { s.frame_rect(100, 100, 199, 149); },
       {{199, 100, 1, 50}, {100, 100, 1, 50}, {100, 149, 100, 1}, {100, 100, 100, 1}}},
      {"ellipse", [](Surface& s) { s.fill_ellipse(600, 400, 660, 500); }, {{600, 400, 40, 80}}},
      {"line up and left",
       [](Surface& s) {
         // Both end points are drawn, so 300 to 250 is 51 columns and 300 to 200 is 101 rows; the
         // box starts at the end point because the line runs up and left.
         s.move_to(300, 300);
         s.line_to(250, 200);
       },
       {{250, 200, 51, 101}}},
      {"patterned line",
       [](Surface& s) {
         // The box is that of the whole line, rows 470 to 479, whichever pixels the pattern leaves
         // out.
         s.set_line_pattern(0x00FF);
         s.move_to(5, 470);
         s.line_to(5, 479);
         s.set_line_pattern(0xFFFF);
       },
       {{5, 470, 1, 10}}},
      {"flood fill: the region it reached",
       [](Surface& s) { s.flood_fill(10, 5, 3); },  // rows 0-7, up to the third stripe
       {{0, 0, kScreenWidth, 8}}},
      {"text in one row",
       [](Surface& s) {
         // Row and column count from 1 in cells of 8 by 16: column 10 starts at x = 9 * 8 = 72,
         // row 3 at y = 2 * 16 = 32, and three letters are 24 wide.
         s.set_text_position(3, 10);
         s.out_text("abc");
       },
       {{72, 32, 24, 16}}},
      {"text wrapping onto the next row",
       [](Surface& s) {
         // Columns 79 and 80 take "wx" at x = 624; "yz" goes to the start of row 6, at y = 80. The
         // two rows stay separate rectangles, the later one first.
         s.set_text_position(5, 79);
         s.out_text("wxyz");
       },
       {{0, 80, 16, 16}, {624, 64, 16, 16}}},
      {"text past the last row",
       [](Surface& s) {
         // The screen has 480 / 16 = 30 text rows, so row 31 lies below it and no rectangle is
         // named.
         s.set_text_position(31, 1);
         s.out_text("gone");
       },
       {}},
      {"glyphs of the small font",
       [](Surface& s) { draw_text(s, Align::start, "Hi", 200, 50, Direction::horizontal); },
       {},
       false},
      {"clear", [](Surface& s) { s.clear_screen(); }, {{0, 0, kScreenWidth, kScreenHeight}}},
  };
  return kOperations;
}

TEST(DrawnRectangles, EachOperationNamesItsOwnBoxAndEveryPixelItChanged) {
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.what);
    // A fresh surface for each operation, so no colour, position or pattern carries over from the
    // one before.
    Surface s = striped();
    s.set_colour(kYellow);
    const Surface before = s;
    const std::vector<DamageRect> rects = drawn_by(s, op.draw);
    if (op.exact) {
      EXPECT_EQ(rects, op.rects);
    }
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // The check runs one way: a changed pixel must lie in a rectangle, but a rectangle may
        // hold unchanged ones, such as the corners around an ellipse.
        if (before.pixel(x, y) == s.pixel(x, y)) continue;
        ++changed;
        ASSERT_TRUE(inside(rects, x, y)) << "(" << x << ", " << y << ") changed, not named";
      }
    }
    if (!rects.empty()) {
      EXPECT_GT(changed, 0) << "a rectangle named where nothing was drawn";
    }
  }
}

TEST(DrawnRectangles, OnlyWhatCameAfterTheGenerationAsked) {
  Surface s;
  s.fill_rect(0, 0, 9, 9);
  const std::uint64_t shown = s.generation();
  std::vector<DamageRect> rects;
  EXPECT_TRUE(s.drawn_since(shown, rects));
  EXPECT_TRUE(rects.empty());
  s.fill_rect(300, 300, 309, 309);
  // An operation that paints nothing is a new generation with nothing to show.
  s.fill_rect(-20, -20, -10, -10);
  // Row 40 would start at y = 624, below the screen, so this text adds no rectangle either.
  s.set_text_position(40, 1);
  s.out_text("x");
  EXPECT_TRUE(s.drawn_since(shown, rects));
  EXPECT_EQ(rects, (std::vector<DamageRect>{{300, 300, 10, 10}}));
}

TEST(DamageLog, AStepJoinsTheOneBeforeItAndTooManyStepsForgetTheOldest) {
  DamageLog log;
  std::uint64_t generation = 0;
  // A text cell beside the one before joins it; one far away does not.
  log.add({0, 0, 8, 16}, ++generation);
  log.add({8, 0, 8, 16}, ++generation);
  log.add({400, 400, 8, 16}, ++generation);
  std::vector<DamageRect> rects;
  ASSERT_TRUE(log.since(0, rects));
  // The newest comes first, and the two neighbouring cells have become one rectangle 16 wide.
  EXPECT_EQ(rects, (std::vector<DamageRect>{{400, 400, 8, 16}, {0, 0, 16, 16}}));
  // Rectangles apart from each other, more than the log keeps.
  for (std::size_t i = 0; i < DamageLog::kKept; ++i) {
    // x alternates between 0 and 300, so no rectangle touches the one before it and each takes a
    // place of its own in the log.
    log.add({static_cast<int>(i % 2) * 300, static_cast<int>(i) * 7, 2, 2}, ++generation);
  }
  rects.clear();
  // A list with the oldest steps missing would leave changed pixels unnamed, so the log answers
  // false and gives no rectangles at all.
  EXPECT_FALSE(log.since(0, rects)) << "the first steps are no longer known";
  EXPECT_TRUE(rects.empty());
  // The furthest back the log can still answer: exactly the last kKept steps, none of them
  // forgotten.
  EXPECT_TRUE(log.since(generation - DamageLog::kKept, rects));
  EXPECT_EQ(rects.size(), DamageLog::kKept);
  rects.clear();
  EXPECT_TRUE(log.since(generation - 1, rects));
  EXPECT_EQ(rects.size(), 1u);
}

TEST(MergeDamage, TouchingJoinAndTheRestAreJoinedWithTheLeastWaste) {
  struct Case {
    const char* what;
    std::vector<DamageRect> in;
    std::size_t most;
    std::vector<DamageRect> out;
  };
  // In the chain the first two are apart until the third, spanning x 4 to 20, overlaps both, so
  // joining has to carry on with the grown rectangle. For the nearest pair, joining x = 0 and x =
  // 5 gives 7 by 2 = 14 pixels for 8 drawn, a waste of 6; either join with x = 100 would waste
  // over 180.
  const Case cases[] = {
      {"apart", {{0, 0, 2, 2}, {10, 10, 2, 2}}, 16, {{0, 0, 2, 2}, {10, 10, 2, 2}}},
      {"touching sides", {{0, 0, 2, 2}, {2, 0, 2, 2}}, 16, {{0, 0, 4, 2}}},
      {"overlap chain", {{0, 0, 5, 5}, {20, 0, 5, 5}, {4, 0, 17, 1}}, 16, {{0, 0, 25, 5}}},
      {"the nearest pair first",
       {{0, 0, 2, 2}, {100, 0, 2, 2}, {5, 0, 2, 2}},
       2,
       {{0, 0, 7, 2}, {100, 0, 2, 2}}},
      {"one at most", {{0, 0, 1, 1}, {639, 479, 1, 1}}, 1, {{0, 0, 640, 480}}},
  };
  for (const Case& c : cases) {
    // Merging works in place, so each case hands over a copy of its input.
    std::vector<DamageRect> rects = c.in;
    merge_damage(rects, c.most);
    EXPECT_EQ(rects, c.out) << c.what;
  }
}

}  // namespace
}  // namespace meridan
