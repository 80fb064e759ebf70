// Caption drawing in the 8 x 8 font: placement, glyph shapes, transparency, erasing.
#include "screen/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "screen/surface.h"

namespace meridan {
namespace {

using Rows = std::array<std::uint8_t, 8>;

// The 8 x 8 cell at (x, y) read back as rows of bits, set where the pixel has `colour`.
Rows cell_bits(const Surface& surface, int x, int y, int colour) {
  // Each row is built from the left, so the leftmost pixel ends up in bit 7 and the result
  // compares directly with a glyph row: 0x3C means columns 2 to 5 are lit. Any other colour reads
  // as 0, whether it is background or erased.
  Rows rows{};
  for (int i = 0; i < 8; ++i) {
    unsigned bits = 0;
    for (int j = 0; j < 8; ++j) bits = (bits << 1) | (surface.pixel(x + j, y + i) == colour);
    rows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits);
  }
  return rows;
}

// The edges are inclusive. They start reversed, so the first matching pixel sets all four; if
// nothing matches, count stays 0 and right stays below left.
struct Bounds {
  int left = 10000, top = 10000, right = -1, bottom = -1, count = 0;
};

// Scanning the whole screen means one stray pixel stretches the box or raises the count. A count
// equal to the box's area proves that the box is filled without gaps.
Bounds painted(const Surface& surface, int colour) {
  Bounds b;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (surface.pixel(x, y) != colour) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

// Expected rows, top to bottom, with bit 7 at the left: 0x42 lights columns 1 and 6. They are kept
// apart from the font itself, so a wrong row there cannot also change the expectation.
constexpr Rows kG = {0x00, 0x3C, 0x42, 0x40, 0x40, 0x4E, 0x42, 0x3C};
constexpr Rows kO = {0x00, 0x3C, 0x42, 0x42, 0x42, 0x42, 0x42, 0x3C};
constexpr Rows kV = {0x00, 0x42, 0x42, 0x42, 0x42, 0x42, 0x24, 0x18};
constexpr Rows kSlash = {0x00, 0x00, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
constexpr Rows kR = {0x00, 0x7C, 0x42, 0x42, 0x7C, 0x48, 0x44, 0x42};
constexpr Rows kE = {0x00, 0x7E, 0x40, 0x40, 0x7C, 0x40, 0x40, 0x7E};
constexpr Rows kS = {0x00, 0x3C, 0x42, 0x40, 0x3C, 0x02, 0x42, 0x3C};
constexpr Rows kFullStop = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x18};
constexpr Rows kEmpty = {};

TEST(DrawText, CentredFourCharactersCoverTheirRunAroundThePoint) {
  Surface s;
  s.set_colour(8);
  // Four cells are 32 pixels wide, so the run starts at 100 - 16 = 84 and ends at 115. Across the
  // writing direction the 8 pixels start at 50 - 4 = 46.
  draw_text(s, Align::centre, std::string(4, kBlock), 100, 50, Direction::horizontal);
  const Bounds b = painted(s, 8);
  EXPECT_EQ(b.left, 84);
  EXPECT_EQ(b.right, 115);
  EXPECT_EQ(b.top, 46);
  EXPECT_EQ(b.bottom, 53);
  EXPECT_EQ(b.count, 32 * 8);
  EXPECT_EQ(s.line_pattern(), 0xFFFF);
}

TEST(DrawText, AlignAndDirectionPlaceTheRun) {
  struct Case {
    Align align;
    Direction direction;
    int left, top, right, bottom;
  };
  // Three blocks at (200, 100): 24 pixels along the writing direction, 8 across it.
  const Case cases[] = {
      {Align::start, Direction::horizontal, 200, 96, 223, 103},
      {Align::centre, Direction::horizontal, 188, 96, 211, 103},
      {Align::end, Direction::horizontal, 176, 96, 199, 103},
      {Align::start, Direction::vertical, 196, 100, 203, 123},
      {Align::centre, Direction::vertical, 196, 88, 203, 111},
      {Align::end, Direction::vertical, 196, 76, 203, 99},
  };
  for (const Case& c : cases) {
    Surface s;
    s.set_colour(2);
    draw_text(s, c.align, std::string(3, kBlock), 200, 100, c.direction);
    const Bounds b = painted(s, 2);
    // The tens digit of the trace is the alignment, the units digit the direction.
    SCOPED_TRACE(static_cast<int>(c.align) * 10 + static_cast<int>(c.direction));
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.top, c.top);
    EXPECT_EQ(b.right, c.right);
    EXPECT_EQ(b.bottom, c.bottom);
    EXPECT_EQ(b.count, 24 * 8);
  }
}

TEST(DrawText, LowerCaseIsDrawnWithCapitals) {
  Surface s;
  s.set_colour(14);
  draw_text(s, Align::start, "Gov/Res", 10, 14, Direction::horizontal);
  const Rows expected[] = {kG, kO, kV, kSlash, kR, kE, kS};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    // The text is centred on y = 14, so its cells start four pixels higher, at 10.
    EXPECT_EQ(cell_bits(s, 10 + 8 * k, 10, 14), expected[k]);
  }
}

TEST(DrawText, VerticalTextStacksUprightGlyphs) {
  Surface s;
  s.set_colour(15);
  draw_text(s, Align::start, "Res.", 300, 200, Direction::vertical);
  const Rows expected[] = {kR, kE, kS, kFullStop};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // Here x is the centre line: 300 - 4 = 296 is the left edge of every cell, and each character
    // moves the next one 8 pixels down.
    EXPECT_EQ(cell_bits(s, 296, 200 + 8 * k, 15), expected[k]);
  }
}

TEST(DrawText, UnlistedAndHighCodesDrawNothingButKeepTheirPlace) {
  Surface s;
  s.set_colour(15);
  // Space, colon, bracket and a code above 127 (a negative char) each take one cell.
  const std::string text = std::string("E :[") + static_cast<char>(0xE9) + "E";
  draw_text(s, Align::start, text, 0, 4, Direction::horizontal);
  EXPECT_EQ(cell_bits(s, 0, 0, 15), kE);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(cell_bits(s, 8 * k, 0, 15), kEmpty) << k;
  EXPECT_EQ(cell_bits(s, 40, 0, 15), kE);
  // An E has 6 + 1 + 1 + 5 + 1 + 1 + 6 = 21 lit pixels, so two of them account for everything
  // painted on the screen.
  EXPECT_EQ(painted(s, 15).count, 2 * 21);
}

TEST(DrawText, EmptyTextDrawsNothing) {
  Surface s;
  s.set_colour(15);
  draw_text(s, Align::centre, "", 320, 240, Direction::horizontal);
  draw_text(s, Align::end, "", 320, 240, Direction::vertical);
  EXPECT_EQ(painted(s, 15).count, 0);
}

TEST(DrawText, GlyphsAreTransparentAndBlocksErase) {
  Surface s;
  s.set_colour(6);
  // With the whole screen in colour 6, the black counted at the end can come only from the erasing
  // blocks.
  s.fill_rect(0, 0, 639, 479);
  s.set_colour(14);
  draw_text(s, Align::start, "OK", 490, 204, Direction::horizontal);
  // Clear bits of the glyph leave the background.
  EXPECT_EQ(cell_bits(s, 490, 200, 14), kO);
  // The top row of a glyph is blank, so its corner pixel must still show the background.
  EXPECT_EQ(s.pixel(490, 200), 6);
  EXPECT_EQ(s.pixel(493, 202), 6);  // inside the O
  // Two blocks in black remove the caption from both cells, and nothing else.
  s.set_colour(0);
  // Erasing paints full cells in the current colour; it does not bring back the 6 that was under
  // the caption.
  draw_text(s, Align::start, std::string(2, kBlock), 490, 204, Direction::horizontal);
  const Bounds black = painted(s, 0);
  EXPECT_EQ(black.count, 16 * 8);
  EXPECT_EQ(black.left, 490);
  EXPECT_EQ(black.right, 505);
  EXPECT_EQ(painted(s, 14).count, 0);
}

TEST(DrawText, TextEndsAtANul) {
  Surface s;
  s.set_colour(15);
  // The explicit length keeps the NUL and the second E in the view; made from the bare literal, it
  // would already end after the first E.
  draw_text(s, Align::start, std::string_view("E\0E", 3), 0, 4, Direction::horizontal);
  EXPECT_EQ(cell_bits(s, 8, 0, 15), kEmpty);
}

TEST(DrawGlyph, RowsUseThePatternAndRestoreSolid) {
  Surface s;
  // A pattern other than solid beforehand shows that draw_glyph sets its own for each row and
  // leaves 0xFFFF behind, not the caller's value.
  s.set_line_pattern(0x0F0F);
  s.set_colour(9);
  draw_glyph(s, 'q', 600, 475);  // partly off the bottom edge: only visible rows are painted
  const Rows q = cell_bits(s, 600, 475, 9);
  const Rows expected = {0x00, 0x3C, 0x42, 0x42, 0x42, 0x42, 0x42, 0x3C};  // rows 0-7 of Q
  for (int i = 0; i < 8; ++i) {
    // Row 4 lands on y = 479, the last line of the screen, so only rows 0 to 4 are compared.
    if (475 + i < kScreenHeight) {
      EXPECT_EQ(q[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << i;
    }
  }
  EXPECT_EQ(s.line_pattern(), 0xFFFF);
}

}  // namespace
}  // namespace meridan
