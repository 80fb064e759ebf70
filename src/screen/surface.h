// The indexed 640 x 480 framebuffer with the raster operations every drawing uses, the
// 30 x 80 text-cell layer painted with the 8 x 16 text font, and the rectangles each operation
// painted.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/damage_log.h"
#include "screen/palette.h"
#include "screen/rect.h"

namespace meridan {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTextRows = 30;
constexpr int kTextColumns = 80;

// The standard 16-colour palette, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

class Surface {
 public:
  Surface();
  Surface(const Surface&) = default;
  // Not assigned: a display tells a framebuffer by its address and follows its generations, so
  // another picture must come in another Surface.
  Surface& operator=(const Surface&) = delete;

  // Graphics colour of every raster operation below.
  void set_colour(int colour);
  int colour() const { return colour_; }

  void fill_rect(int x1, int y1, int x2, int y2);
  void frame_rect(int x1, int y1, int x2, int y2);
  void fill_rect(const Rect& r) { fill_rect(r.left, r.top, r.right, r.bottom); }
  void frame_rect(const Rect& r) { frame_rect(r.left, r.top, r.right, r.bottom); }
  // Solid ellipse inscribed in the box, edges included.
  void fill_ellipse(int x1, int y1, int x2, int y2);
  void fill_ellipse(const Rect& r) { fill_ellipse(r.left, r.top, r.right, r.bottom); }
  void move_to(int x, int y);
  // Bresenham line from the current position, both ends painted, honouring the pattern.
  void line_to(int x, int y);
  // Pixel k of a line, counted from its left end (top end when vertical), is painted only
  // when bit 15 - (k mod 16) is set.
  void set_line_pattern(std::uint16_t pattern) { pattern_ = pattern; }
  std::uint16_t line_pattern() const { return pattern_; }
  // 4-connected fill in the graphics colour of the region holding (x, y), up to pixels of
  // the boundary colour.
  void flood_fill(int x, int y, int boundary);

  // Text cells, rows 1..30 and columns 1..80.
  void set_text_position(int row, int column);
  void set_text_colour(int colour);
  int text_colour() const { return text_colour_; }
  int text_row() const { return text_row_; }
  int text_column() const { return text_column_; }
  // Writes into successive cells, each painted whole (glyph in the text colour, rest black).
  void out_text(std::string_view text);

  // Everything black, every text cell a space.
  void clear_screen();

  // Reading back, for the display and for tests.
  int pixel(int x, int y) const;
  const std::uint8_t* pixels() const { return pixels_.data(); }
  // The character last written into a text cell (a space when never written).
  char text_cell(int row, int column) const;
  // Grows with every change of the framebuffer, so a display can skip unchanged frames.
  std::uint64_t generation() const { return generation_; }
  // Appends rectangles that cover every pixel painted after generation `since`; false when
  // that is further back than is kept (anything may have changed).
  bool drawn_since(std::uint64_t since, std::vector<DamageRect>& out) const {
    return damage_.since(since, out);
  }

 private:
  void plot(int x, int y, int colour);
  void span(int x1, int x2, int y, int colour);
  // A new generation, whose operation painted inside the box of inclusive corners (clipped to
  // the screen here).
  void painted(int x1, int y1, int x2, int y2);
  // The same box painted by the operation that made the current generation.
  void painted_too(int x1, int y1, int x2, int y2);

  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  std::array<char, kTextRows * kTextColumns> cells_{};
  int colour_ = kWhite;
  int text_colour_ = kWhite;
  std::uint16_t pattern_ = 0xFFFF;
  int pen_x_ = 0;
  int pen_y_ = 0;
  int text_row_ = 1;
  int text_column_ = 1;
  std::uint64_t generation_ = 0;
  DamageLog damage_;
};

}  // namespace meridan
