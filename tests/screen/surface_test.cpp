// Raster operations: line pattern, flood fill, clipping, ellipse symmetry and text cells.
#include "screen/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/font8x16.h"

namespace meridan {
namespace {

// Draws on a fresh Surface, whose pixels start as 0, and reads single pixels back to check lines,
// fills, ellipses, clipping and text. Totals from count_colour over the whole screen complement
// those samples: they reveal stray pixels nobody thought to look at. Colour, line pattern and pen
// position stay in the Surface from call to call, so each test sets what it relies on and the
// order of its drawing calls matters.
int count_colour(const Surface& s, int colour) {
  int n = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) n += s.pixel(x, y) == colour;
  }
  return n;
}

// A background other than 0 makes unpainted pixels distinguishable from ones painted black. The
// paper colour stays in force afterwards, so callers that go on drawing must choose their own.
void paper(Surface& s, int colour) {
  s.set_colour(colour);
  s.fill_rect(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

TEST(LinePattern, CountsFromTheLeftEndWhicheverWayTheLineIsDrawn) {
  for (const bool right_to_left : {false, true}) {
    Surface s;
    paper(s, 3);
    s.set_colour(12);
    s.set_line_pattern(0xC0A0);  // 1100 0000 1010 0000
    if (right_to_left) {
      s.move_to(41, 10);
      s.line_to(10, 10);
    } else {
      s.move_to(10, 10);
      s.line_to(41, 10);
    }
    for (int k = 0; k < 32; ++k) {
      // The pattern lights k = 0, 1, 8 and 10, then the same again from 16. Counted from the right
      // end, k = 31, 30, 23 and 21 would light instead, so the two directions cannot be confused.
      // Clear bits must leave the paper colour.
      const bool set = (0xC0A0 >> (15 - k % 16)) & 1;
      EXPECT_EQ(s.pixel(10 + k, 10), set ? 12 : 3) << k << (right_to_left ? " rtl" : " ltr");
    }
    EXPECT_EQ(s.pixel(9, 10), 3);
    EXPECT_EQ(s.pixel(42, 10), 3);
  }
}

TEST(LinePattern, VerticalLinesCountFromTheTop) {
  Surface s;
  s.set_colour(15);
  s.set_line_pattern(0x8000);
  s.move_to(5, 40);
  s.line_to(5, 0);
  // Drawn upwards from y = 40, yet lit at 0, 16 and 32; counting from the start of the stroke
  // would light 40, 24 and 8.
  for (int y = 0; y <= 40; ++y) EXPECT_EQ(s.pixel(5, y), y % 16 == 0 ? 15 : 0) << y;
}

TEST(LinePattern, EveryLineRestartsAtBit15) {
  Surface s;
  s.set_colour(15);
  s.set_line_pattern(0x8000);
  s.move_to(0, 0);
  s.line_to(20, 0);
  // The corner is the 21st pixel of the first line, where the pattern is clear, so only the
  // restart of the second line can light it.
  s.line_to(20, 20);  // a new line: its first pixel is painted again
  EXPECT_EQ(count_colour(s, 15), 4);
  EXPECT_EQ(s.pixel(0, 0), 15);
  EXPECT_EQ(s.pixel(16, 0), 15);
  EXPECT_EQ(s.pixel(20, 0), 15);
  EXPECT_EQ(s.pixel(20, 16), 15);
}

TEST(Line, BothEndsArePaintedAndThePenMoves) {
  Surface s;
  s.set_colour(2);
  s.move_to(10, 10);
  s.line_to(17, 13);
  // A line of no length repaints its single pixel, so the total below stays at 8 and shows that
  // the pen had moved to the end point.
  s.line_to(17, 13);
  EXPECT_EQ(s.pixel(10, 10), 2);
  EXPECT_EQ(s.pixel(17, 13), 2);
  EXPECT_EQ(count_colour(s, 2), 8);  // one pixel per column of a shallow line
}

TEST(FloodFill, StaysInsideASlopedBoundary) {
  // The left arrow button: a triangle whose sloping edges step diagonally.
  Surface s;
  s.set_colour(14);
  s.fill_rect(150, 194, 170, 214);
  s.set_colour(4);
  s.frame_rect(150, 194, 170, 214);
  s.move_to(170, 196);
  s.line_to(150, 204);
  s.line_to(170, 212);
  // The last argument is the colour that stops the fill, here the same as the colour it paints.
  // Outline and filling therefore merge, and a leak shows only as yellow lost outside the
  // triangle.
  s.flood_fill(169, 204, 4);
  EXPECT_EQ(s.pixel(165, 204), 4);
  EXPECT_EQ(s.pixel(169, 198), 4);
  EXPECT_EQ(s.pixel(152, 196), 14);  // above the upper edge
  EXPECT_EQ(s.pixel(152, 212), 14);  // below the lower edge
  EXPECT_EQ(s.pixel(160, 195), 14);
  EXPECT_EQ(s.pixel(149, 204), 0);  // outside the button
}

TEST(FloodFill, DiagonalStepsDoNotLeak) {
  Surface s;
  s.set_colour(4);
  s.move_to(100, 50);
  s.line_to(150, 100);
  s.line_to(100, 150);
  s.line_to(50, 100);
  s.line_to(100, 50);
  s.set_colour(2);
  // The diamond's edge pixels touch only at their corners, so a fill that also stepped diagonally
  // would escape. The exact total of 4901 catches both a leak and a missed pixel.
  s.flood_fill(100, 100, 4);
  EXPECT_EQ(s.pixel(100, 100), 2);
  EXPECT_EQ(s.pixel(100, 51), 2);
  EXPECT_EQ(s.pixel(100, 50), 4);
  EXPECT_EQ(s.pixel(10, 10), 0);
  EXPECT_EQ(s.pixel(101, 50), 0);
  // The diamond's inside is 1 + 4 * (1 + 2 + ... + 49) pixels.
  EXPECT_EQ(count_colour(s, 2), 1 + 4 * (49 * 50 / 2));
}

TEST(Clipping, DrawingFarOffScreenPaintsOnlyVisiblePixels) {
  Surface s;
  s.set_colour(7);
  s.fill_rect(-1239, 30, 1879, 40);
  EXPECT_EQ(count_colour(s, 7), 640 * 11);
  EXPECT_EQ(s.pixel(0, 30), 7);
  EXPECT_EQ(s.pixel(639, 40), 7);
  EXPECT_EQ(s.pixel(0, 41), 0);

  Surface t;
  t.set_colour(9);
  t.fill_rect(-1239, -50, -1, 479);
  t.fill_rect(640, 0, 1879, 479);
  t.move_to(-5000, -10);
  t.line_to(5000, -10);
  t.move_to(-1239, 490);
  t.line_to(1879, 600);
  // The frame surrounds the screen: all four of its sides lie outside, and clipping must not pull
  // them in to the screen edges.
  t.frame_rect(-10, -10, 700, 500);
  t.fill_ellipse(-400, -400, -100, -100);
  t.flood_fill(-1, 5, 4);
  t.flood_fill(640, 5, 4);
  EXPECT_EQ(count_colour(t, 9), 0);

  t.move_to(-1239, 100);
  t.line_to(1879, 100);
  EXPECT_EQ(count_colour(t, 9), 640);
}

TEST(FillEllipse, IsSymmetricAndTouchesEveryEdgeOfItsBox) {
  struct Box {
    int x1, y1, x2, y2;
  };
  // The sizes cover odd by odd (17 by 17), even by even (10 by 6), only two rows high, and a
  // single column.
  const Box boxes[] = {{172, 196, 188, 212},
                       {10, 10, 19, 15},
                       {300, 100, 340, 101},
                       {400, 300, 461, 333},
                       {50, 50, 50, 60}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.x1);
    Surface s;
    s.set_colour(4);
    s.fill_ellipse(b.x1, b.y1, b.x2, b.y2);
    int inside = 0;
    for (int y = b.y1; y <= b.y2; ++y) {
      for (int x = b.x1; x <= b.x2; ++x) {
        const int p = s.pixel(x, y);
        inside += p == 4;
        // Mirroring keeps the sum of both columns at x1 + x2: in the first box, 175 pairs with
        // 185.
        EXPECT_EQ(p, s.pixel(b.x1 + b.x2 - x, y)) << x << "," << y;
        EXPECT_EQ(p, s.pixel(x, b.y1 + b.y2 - y)) << x << "," << y;
      }
    }
    EXPECT_EQ(inside, count_colour(s, 4));  // nothing outside the box
    const int mx = (b.x1 + b.x2) / 2;
    const int my = (b.y1 + b.y2) / 2;
    EXPECT_EQ(s.pixel(mx, b.y1), 4);
    EXPECT_EQ(s.pixel(mx, b.y2), 4);
    EXPECT_EQ(s.pixel(b.x1, my), 4);
    EXPECT_EQ(s.pixel(b.x2, my), 4);
  }
}

TEST(OutText, PaintsWholeCellsAndMovesOn) {
  Surface s;
  paper(s, 5);
  s.set_text_colour(14);
  s.set_text_position(2, 3);
  s.out_text("A ");
  EXPECT_EQ(s.text_row(), 2);
  EXPECT_EQ(s.text_column(), 5);
  EXPECT_EQ(s.text_cell(2, 3), 'A');
  const TextGlyph& a = text_glyph('A');
  int lit = 0;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 8; ++j) {
      // Bit 7 is the leftmost pixel. Clear bits must read 0 and not the paper's 5, since text
      // cells are painted whole.
      const bool set = (a[static_cast<std::size_t>(i)] >> (7 - j)) & 1;
      lit += set;
      EXPECT_EQ(s.pixel(16 + j, 16 + i), set ? 14 : 0) << i << "," << j;
      EXPECT_EQ(s.pixel(24 + j, 16 + i), 0);  // the space erases its cell
    }
  }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(s.pixel(15, 16), 5);
  EXPECT_EQ(s.pixel(32, 16), 5);
  EXPECT_EQ(s.pixel(16, 15), 5);
  EXPECT_EQ(s.pixel(16, 32), 5);
}

TEST(TextFont, EveryPrintableCharacterHasItsOwnShape) {
  // Apart from the space, each glyph is visible, keeps column 7 clear and differs from all
  // others: a cheap guard against copy-paste slips in the font table.
  std::vector<TextGlyph> seen;
  EXPECT_EQ(text_glyph(' '), TextGlyph{});
  EXPECT_EQ(text_glyph(127), TextGlyph{});
  EXPECT_EQ(text_glyph(200), TextGlyph{});
  for (int c = 33; c <= 126; ++c) {
    const TextGlyph& g = text_glyph(static_cast<unsigned char>(c));
    EXPECT_NE(g, TextGlyph{}) << static_cast<char>(c);
    for (const auto row : g) {
      // Bit 0 is column 7, the right edge of the cell; keeping it clear separates neighbouring
      // letters.
      if (c != '_') {
        EXPECT_EQ(row & 1, 0) << static_cast<char>(c);
      }
    }
    for (const TextGlyph& other : seen) EXPECT_NE(g, other) << static_cast<char>(c);
    seen.push_back(g);
  }
}

}  // namespace
}  // namespace meridan
