// Raster operations on the indexed framebuffer; every operation clips to the screen.
#include "screen/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "screen/font8x16.h"

namespace meridan {

namespace {
// Paints palette indices into a framebuffer of one byte per pixel and logs which boxes changed.
// Rectangles, ellipses and lines go through span and plot, which clip. An operation then calls
// painted, which opens a new generation, and painted_too for further boxes of that same
// generation, so painted has to come first. Text also stores its characters in cells_, which
// shapes drawn over it leave unchanged.
int clamp_colour(int colour) {
  // Keeps the low four bits instead of limiting to the range: 16 becomes 0 and -1 becomes 15.
  return colour & 15;
}
}  // namespace

Surface::Surface() {
  // The array starts as NUL characters, which text_cell would otherwise return for unwritten
  // cells.
  cells_.fill(' ');
}

void Surface::set_colour(int colour) {
  colour_ = clamp_colour(colour);
}

void Surface::set_text_colour(int colour) {
  text_colour_ = clamp_colour(colour);
}

void Surface::plot(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(colour);
}

void Surface::span(int x1, int x2, int y, int colour) {
  if (y < 0 || y >= kScreenHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) return;
  auto row = pixels_.begin() + y * kScreenWidth;
  std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(colour));
}

void Surface::fill_rect(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  // A box wholly off the screen leaves before painted, so the generation stays as it was.
  if (y1 > y2 || x2 < 0 || x1 >= kScreenWidth) return;
  for (int y = y1; y <= y2; ++y) span(x1, x2, y, colour_);
  painted(x1, y1, x2, y2);
}

void Surface::frame_rect(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  span(x1, x2, y1, colour_);
  span(x1, x2, y2, colour_);
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y) {
    plot(x1, y, colour_);
    plot(x2, y, colour_);
  }
  // Logged as four thin strips, so the untouched interior is not reported as changed.
  painted(x1, y1, x2, y1);
  painted_too(x1, y2, x2, y2);
  painted_too(x1, y1, x1, y2);
  painted_too(x2, y1, x2, y2);
}

void Surface::fill_ellipse(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Whole-pixel semi-axes around a centre of one or two pixels: a box of even size has two
  // centre columns (rows), so the ellipse still reaches all four edges and stays symmetric.
  const int a = (x2 - x1) / 2;
  const int b = (y2 - y1) / 2;
  // For x from 0 to 9, a is 4 and the centres are 4 and 5, so the widest row spans 0 to 9. For 0
  // to 10 both centres are 5.
  const int centre_left = x1 + a;
  const int centre_right = x2 - a;
  const int centre_top = y1 + b;
  const int centre_bottom = y2 - b;
  for (int y = std::max(y1, 0); y <= std::min(y2, kScreenHeight - 1); ++y) {
    const int dy = y < centre_top ? centre_top - y : std::max(0, y - centre_bottom);
    double half = a;
    // A box one or two rows high has b of 0: its rows keep the full width and the division is
    // skipped.
    if (b > 0) {
      const double t = static_cast<double>(dy) / b;
      half = a * std::sqrt(std::max(0.0, 1.0 - t * t));
    }
    // The small allowance keeps rows whose edge falls exactly on a pixel centre.
    const int reach = static_cast<int>(std::floor(half + 1e-9));
    span(centre_left - reach, centre_right + reach, y, colour_);
  }
  painted(x1, y1, x2, y2);
}

void Surface::move_to(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void Surface::line_to(int x, int y) {
  int x0 = pen_x_;
  int y0 = pen_y_;
  int x1 = x;
  int y1 = y;
  // The pen takes the requested end before the ends are swapped, so chained calls continue from
  // there.
  pen_x_ = x;
  pen_y_ = y;
  // The pattern counts from the left end, or from the top end of a vertical line.
  if (x1 < x0 || (x1 == x0 && y1 < y0)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  // After the swap x0 <= x1; the rows may go either way.
  const int left = x0;
  const int right = x1;
  const int top = y0;
  const int bottom = y1;
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int k = 0;
  for (;;) {
    if (pattern_ & (1u << (15 - (k % 16)))) plot(x0, y0, colour_);
    ++k;
    // Tested after plotting, so the last pixel is painted and a line of zero length still gives
    // one.
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the same e2, so one step may be diagonal. From (0,0) to (4,2) the pixels are
    // (0,0), (1,1), (2,1), (3,2), (4,2).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  painted(left, std::min(top, bottom), right, std::max(top, bottom));
}

void Surface::flood_fill(int x, int y, int boundary) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  boundary = clamp_colour(boundary);
  // Painted pixels need not have the boundary colour, so without this record neighbours would push
  // each other forever.
  std::vector<bool> seen(pixels_.size(), false);
  std::vector<int> stack;
  stack.push_back(y * kScreenWidth + x);
  // The extents start inverted. If the seed already has the boundary colour they stay so, and
  // painted_too drops the box.
  int left = kScreenWidth;
  int top = kScreenHeight;
  int right = -1;
  int bottom = -1;
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const auto index = static_cast<std::size_t>(at);
    if (seen[index] || pixels_[index] == boundary) continue;
    seen[index] = true;
    pixels_[index] = static_cast<std::uint8_t>(colour_);
    const int px = at % kScreenWidth;
    const int py = at / kScreenWidth;
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
    // The column tests keep a step sideways from wrapping into the neighbouring row.
    if (px > 0) stack.push_back(at - 1);
    if (px < kScreenWidth - 1) stack.push_back(at + 1);
    if (py > 0) stack.push_back(at - kScreenWidth);
    if (py < kScreenHeight - 1) stack.push_back(at + kScreenWidth);
  }
  painted(left, top, right, bottom);
}

void Surface::set_text_position(int row, int column) {
  text_row_ = row;
  text_column_ = column;
}

void Surface::out_text(std::string_view text) {
  // The cells painted, as runs along a row: one rectangle each.
  bool first_run = true;
  int run_row = 0;
  int run_first = 1;
  int run_last = 0;
  // Columns 24 to 27 of row 19 become pixels 184 to 215 across and 288 to 303 down.
  const auto end_run = [&] {
    if (run_last < run_first) return;
    const int top = 16 * (run_row - 1);
    if (first_run) {
      painted(8 * (run_first - 1), top, 8 * run_last - 1, top + 15);
    } else {
      painted_too(8 * (run_first - 1), top, 8 * run_last - 1, top + 15);
    }
    first_run = false;
    run_last = run_first - 1;
  };
  for (const char ch : text) {
    // Wrapping waits for the next character, so text ending in column 80 leaves the position at
    // column 81 of the same row.
    if (text_column_ > kTextColumns) {
      text_column_ = 1;
      ++text_row_;
    }
    const int row = text_row_;
    const int column = text_column_;
    ++text_column_;
    // Characters off the grid still advance the position; past row 30 nothing scrolls.
    if (row < 1 || row > kTextRows || column < 1) continue;
    if (row != run_row || column != run_last + 1) {
      end_run();
      run_row = row;
      run_first = column;
    }
    run_last = column;
    cells_[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))] = ch;
    const TextGlyph& glyph = text_glyph(static_cast<unsigned char>(ch));
    const int left = 8 * (column - 1);
    const int top = 16 * (row - 1);
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 8; ++j) {
        const bool set = (glyph[static_cast<std::size_t>(i)] >> (7 - j)) & 1;
        plot(left + j, top + i, set ? text_colour_ : 0);
      }
    }
  }
  end_run();
  if (first_run) ++generation_;  // nothing painted: a new generation all the same
}

void Surface::clear_screen() {
  pixels_.fill(0);
  cells_.fill(' ');
  // Only the text position goes home; colours, line pattern and pen keep their values.
  text_row_ = 1;
  text_column_ = 1;
  painted(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

void Surface::painted(int x1, int y1, int x2, int y2) {
  // Counts up before logging, so the box is filed under the new generation.
  ++generation_;
  painted_too(x1, y1, x2, y2);
}

void Surface::painted_too(int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  damage_.add(DamageRect{x1, y1, x2 - x1 + 1, y2 - y1 + 1}, generation_);
}

int Surface::pixel(int x, int y) const {
  // No palette index is negative, so -1 can only mean off the screen.
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return -1;
  return pixels_[static_cast<std::size_t>(y * kScreenWidth + x)];
}

char Surface::text_cell(int row, int column) const {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return ' ';
  return cells_[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
}

}  // namespace meridan
