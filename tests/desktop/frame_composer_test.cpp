// The frame the window shows: after any change of frame, cursor or surface it equals the
// framebuffer with the cursor drawn over it, the returned rectangles cover every pixel that
// changed on it, and copying only those rectangles at a whole scale gives the whole picture.
#include "desktop/frame_composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "screen/pointer.h"
#include "screen/surface.h"
#include "screen/text.h"

namespace meridan {
namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth * kScreenHeight);

std::vector<std::uint8_t> shown(const FrameComposer& frame) {
  return std::vector<std::uint8_t>(frame.pixels(), frame.pixels() + kPixels);
}

// What the window must show: the framebuffer with the cursor over it.
std::vector<std::uint8_t> expected(const Surface& surface, const CursorImage& cursor) {
  std::vector<std::uint8_t> out(surface.pixels(), surface.pixels() + kPixels);
  draw_cursor(cursor, surface.pixels(), out.data());
  return out;
}

int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < kPixels; ++i) n += a[i] != b[i];
  return n;
}

bool inside(const std::vector<DamageRect>& rects, int x, int y) {
  for (const DamageRect& r : rects) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

// Pixels that changed between two shown frames but lie in none of the rectangles.
int uncovered(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
              const std::vector<DamageRect>& rects) {
  int n = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto i = static_cast<std::size_t>(y * kScreenWidth + x);
      n += before[i] != after[i] && !inside(rects, x, y);
    }
  }
  return n;
}

class FrameComposerTest : public ::testing::Test {
 protected:
  FrameComposerTest() {
    // A solid 16 x 16 block in colour 15, hot spot at its top left corner.
    for (int row = 0; row < kCursorSize; ++row) cursor.masks[kCursorSize + row] = 0xFFFF;
    cursor.x = 100;
    cursor.y = 100;
    cursor.visible = true;
    main.set_colour(kBlue);
    main.fill_rect(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  }

  // Composes and checks the result against the framebuffer and the rectangles against what
  // changed; returns the rectangles.
  std::vector<DamageRect> update(const Surface& surface, bool whole = false) {
    const std::vector<std::uint8_t> before =
        frame.has_frame() ? shown(frame) : expected(surface, cursor);
    const std::vector<DamageRect> rects = frame.compose(surface, cursor, whole);
    const std::vector<std::uint8_t> after = shown(frame);
    EXPECT_EQ(differing(after, expected(surface, cursor)), 0) << "stale pixels";
    EXPECT_EQ(uncovered(before, after, rects), 0) << "changed pixels outside the rectangles";
    EXPECT_TRUE(frame.up_to_date(surface, cursor));
    return rects;
  }

  FrameComposer frame;
  CursorImage cursor;
  Surface main;
};

TEST_F(FrameComposerTest, TheFirstFrameAndAWholeRedrawAreOneScreenRectangle) {
  const DamageRect screen{0, 0, kScreenWidth, kScreenHeight};
  EXPECT_FALSE(frame.up_to_date(main, cursor));
  EXPECT_EQ(update(main), std::vector<DamageRect>{screen});
  cursor.x += 3;
  EXPECT_EQ(update(main, true), std::vector<DamageRect>{screen});
  // Nothing changed: nothing to show, and a compose all the same damages only the cursor.
  EXPECT_TRUE(frame.up_to_date(main, cursor));
  EXPECT_EQ(update(main), (std::vector<DamageRect>{{103, 100, 16, 16}, {103, 100, 16, 16}}));
}

TEST_F(FrameComposerTest, AMovedCursorLeavesTheFrameBehindItsOldBox) {
  struct Move {
    const char* what;
    int x;
    int y;
    bool visible;
  };
  constexpr Move kMoves[] = {
      {"far away", 300, 200, true},
      {"one pixel", 301, 200, true},
      {"half off the top left", -8, -8, true},
      {"back in", 20, 20, true},
      {"half off the bottom right", kScreenWidth - 4, kScreenHeight - 4, true},
      {"hidden", 50, 50, false},
      {"shown again", 50, 50, true},
  };
  update(main);
  for (const Move& move : kMoves) {
    SCOPED_TRACE(move.what);
    const CursorBox old_box = cursor_box(cursor);
    cursor.x = move.x;
    cursor.y = move.y;
    cursor.visible = move.visible;
    EXPECT_FALSE(frame.up_to_date(main, cursor));
    const std::vector<DamageRect> rects = update(main);
    // Both boxes, clipped to the screen.
    for (const CursorBox& box : {old_box, cursor_box(cursor)}) {
      for (const DamageRect& r : rects) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, kScreenWidth);
        EXPECT_LE(r.y + r.h, kScreenHeight);
      }
      const int x = std::max(box.left, 0);
      const int y = std::max(box.top, 0);
      EXPECT_TRUE(inside(rects, x, y)) << "box at " << box.left << "," << box.top;
    }
  }
}

TEST_F(FrameComposerTest, AChangeUnderAStillCursorIsShownAroundAndUnderIt) {
  update(main);
  main.set_colour(kYellow);
  main.fill_rect(90, 90, 200, 110);
  EXPECT_FALSE(frame.up_to_date(main, cursor));
  update(main);
  // A cursor that lets the frame through shows the new colour under it.
  for (int row = 0; row < kCursorSize; ++row) cursor.masks[row] = 0xFFFF;
  for (int row = 0; row < kCursorSize; ++row) cursor.masks[kCursorSize + row] = 0;
  ++cursor.shape_version;
  update(main);
  EXPECT_EQ(frame.pixels()[105 * kScreenWidth + 105], kYellow);
}

TEST_F(FrameComposerTest, AnotherSurfaceIsANewFrameWhateverItsGeneration) {
  Surface setup;
  setup.set_colour(kGreen);
  setup.fill_rect(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  ASSERT_EQ(setup.generation(), main.generation());
  update(main);
  EXPECT_FALSE(frame.up_to_date(setup, cursor));
  update(setup);
  EXPECT_EQ(frame.pixels()[0], kGreen);
  // And the main screen back, changed meanwhile and moved under the cursor.
  main.set_colour(kRed);
  main.fill_rect(0, 0, 10, 10);
  setup.fill_rect(0, 0, 20, 20);
  cursor.x = 5;
  update(main);
  EXPECT_EQ(frame.pixels()[0], kRed);
}

TEST_F(FrameComposerTest, APartialUpdateIsWhatChangedOfWhatWasDrawnAndTheCursorsBoxes) {
  update(main);
  main.set_colour(kYellow);
  main.fill_rect(300, 200, 309, 219);
  main.set_text_position(20, 5);
  main.out_text("12.345");
  const std::vector<DamageRect> cursor_boxes{{100, 100, 16, 16}, {100, 100, 16, 16}};
  std::vector<DamageRect> want{{32, 304, 48, 16}, {300, 200, 10, 20}};
  want.insert(want.end(), cursor_boxes.begin(), cursor_boxes.end());
  EXPECT_EQ(update(main), want);
  // Drawn again the same, and a larger fill over it that changes one corner: only what
  // changed of what was drawn.
  main.fill_rect(300, 200, 309, 219);
  EXPECT_EQ(update(main), cursor_boxes);
  main.set_colour(kBlue);
  main.fill_rect(200, 150, 400, 219);
  main.set_colour(kYellow);
  main.fill_rect(300, 200, 308, 219);
  EXPECT_EQ(update(main),
            (std::vector<DamageRect>{{309, 200, 1, 20}, cursor_boxes[0], cursor_boxes[1]}));
}

TEST_F(FrameComposerTest, EveryKindOfDrawingReachesTheShownFrame) {
  update(main);
  // One update after each operation, and one after all of them together.
  const std::vector<std::function<void(Surface&)>> drawings = {
      [](Surface& s) { s.fill_rect(10, 10, 60, 40); },
      [](Surface& s) { s.frame_rect(-10, 200, 700, 260); },
      [](Surface& s) { s.fill_ellipse(500, 380, 700, 520); },
      [](Surface& s) {
        s.set_line_pattern(0xF0F0);
        s.move_to(639, 0);
        s.line_to(0, 479);
        s.set_line_pattern(0xFFFF);
      },
      [](Surface& s) {
        s.set_colour(kBlack);
        s.frame_rect(120, 60, 180, 120);
        s.set_colour(kLightRed);
        s.flood_fill(150, 90, kBlack);
      },
      [](Surface& s) {
        s.set_text_position(29, 75);
        s.out_text("wrap onto the last row and go off its end, as far as it would go");
      },
      [](Surface& s) {
        draw_text(s, Align::centre, "SMALL FONT", 320, 150, Direction::horizontal);
      },
  };
  int colour = 1;
  for (int together = 0; together < 2; ++together) {
    for (const auto& draw : drawings) {
      main.set_colour(colour++ % 15 + 1);
      main.set_text_colour(colour % 15 + 1);
      draw(main);
      if (together == 0) update(main);
    }
    update(main);
  }
  // And a pass that draws more apart pieces than the framebuffer keeps the steps of.
  for (int i = 0; i < 200; ++i) {
    main.set_colour(i % 16);
    main.fill_rect((i % 2) * 300 + i, i * 2, (i % 2) * 300 + i, i * 2);
  }
  const std::vector<DamageRect> screen{{0, 0, kScreenWidth, kScreenHeight}};
  EXPECT_EQ(update(main), screen);
}

// The window-surface path: only the returned rectangles are copied, at a whole scale, into a
// window whose picture must then equal a whole copy of the frame.
TEST_F(FrameComposerTest, CopyingOnlyTheRectanglesAtAWholeScaleKeepsTheWindowRight) {
  constexpr int kScale = 2;
  constexpr int kLeft = 3;
  constexpr int kTop = 5;
  constexpr int kWidth = kScreenWidth * kScale + 2 * kLeft;
  constexpr int kHeight = kScreenHeight * kScale + 2 * kTop;
  std::uint32_t colours[16];
  for (std::size_t i = 0; i < kPalette.size(); ++i) colours[i] = kPalette[i];
  std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth * kHeight), 0);
  std::vector<std::uint32_t> whole = window;
  const auto target = [](std::vector<std::uint32_t>& pixels) {
    return ScaledTarget{reinterpret_cast<std::uint8_t*>(pixels.data()),
                        kWidth * static_cast<int>(sizeof(std::uint32_t)), kScale, kLeft, kTop};
  };
  const auto show = [&](const std::vector<DamageRect>& rects) {
    for (const DamageRect& r : rects) scaled_copy(frame.pixels(), r, colours, target(window));
    scaled_copy(frame.pixels(), DamageRect{0, 0, kScreenWidth, kScreenHeight}, colours,
                target(whole));
    int stale = 0;
    for (std::size_t i = 0; i < window.size(); ++i) stale += window[i] != whole[i];
    return stale;
  };
  EXPECT_EQ(show(update(main)), 0);
  cursor.x = 400;
  cursor.y = 300;
  EXPECT_EQ(show(update(main)), 0) << "window pixels left stale by the move";
  main.set_colour(kWhite);
  main.fill_rect(395, 295, 420, 330);
  cursor.x = 401;
  EXPECT_EQ(show(update(main)), 0) << "window pixels left stale by the frame change";
}

}  // namespace
}  // namespace meridan
