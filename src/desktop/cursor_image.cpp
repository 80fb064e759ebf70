// Compositing of the indexed frame and the cursor image into the ARGB pixels the window shows.
#include "desktop/cursor_image.h"

#include <algorithm>

#include "screen/surface.h"

namespace meridan {

namespace {

constexpr int kCursorSize = 16;

std::uint32_t argb(int index) {
  return 0xFF000000u | kPalette[static_cast<std::size_t>(index)];
}

std::size_t offset(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace

CursorBox cursor_box(const CursorImage& cursor) {
  return CursorBox{cursor.x - cursor.hot_x, cursor.y - cursor.hot_y, cursor.shape_version,
                   cursor.visible};
}

void convert_rows(const std::uint8_t* indexed, std::vector<std::uint32_t>& argb_pixels,
                  int first_row, int end_row) {
  argb_pixels.resize(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  const std::size_t begin = offset(0, first_row);
  const std::size_t end = offset(0, end_row);
  std::transform(indexed + begin, indexed + end,
                 argb_pixels.begin() + static_cast<std::ptrdiff_t>(begin),
                 [](std::uint8_t index) { return argb(index & 0x0F); });
}

void draw_cursor(const CursorImage& cursor, const std::uint8_t* indexed,
                 std::vector<std::uint32_t>& argb_pixels) {
  if (!cursor.visible) return;
  const CursorBox box = cursor_box(cursor);
  for (int row = 0; row < kCursorSize; ++row) {
    const int y = box.top + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int column = 0; column < kCursorSize; ++column) {
      const int x = box.left + column;
      if (x < 0 || x >= kScreenWidth) continue;
      const int bit = 15 - column;
      const int screen_mask = (cursor.masks[row] >> bit) & 1 ? 0x0F : 0x00;
      const int cursor_mask = (cursor.masks[16 + row] >> bit) & 1 ? 0x0F : 0x00;
      const int under = indexed[offset(x, y)] & 0x0F;
      argb_pixels[offset(x, y)] = argb((under & screen_mask) ^ cursor_mask);
    }
  }
}

void erase_cursor(const CursorBox& box, const std::vector<std::uint32_t>& frame,
                  std::vector<std::uint32_t>& argb_pixels) {
  for (int y = std::max(box.top, 0); y < std::min(box.top + kCursorSize, kScreenHeight); ++y) {
    const int left = std::max(box.left, 0);
    const int right = std::min(box.left + kCursorSize, kScreenWidth);
    if (left >= right) return;
    std::copy(frame.begin() + static_cast<std::ptrdiff_t>(offset(left, y)),
              frame.begin() + static_cast<std::ptrdiff_t>(offset(right, y)),
              argb_pixels.begin() + static_cast<std::ptrdiff_t>(offset(left, y)));
  }
}

}  // namespace meridan
