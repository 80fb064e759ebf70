// Compositing of the indexed frame and the cursor image into the indexed pixels the window
// shows.
#include "desktop/cursor_image.h"

#include <algorithm>

#include "screen/pointer.h"
#include "screen/surface.h"

namespace meridan {

namespace {

// Lays the 16 x 16 cursor over an indexed frame and takes it off again. Drawing and erasing both
// read the frame and write only the composed copy, so nothing under the cursor has to be saved.
// Erasing needs the box of the last drawing, not the cursor's new one.
std::size_t offset(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace

CursorBox cursor_box(const CursorImage& cursor) {
  return CursorBox{cursor.x - cursor.hot_x, cursor.y - cursor.hot_y, cursor.shape_version,
                   cursor.visible};
}

void draw_cursor(const CursorImage& cursor, const std::uint8_t* indexed, std::uint8_t* composed) {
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
      const int cursor_mask = (cursor.masks[kCursorSize + row] >> bit) & 1 ? 0x0F : 0x00;
      const int under = indexed[offset(x, y)] & 0x0F;
      // Over colour 0x0A, screen and cursor bits 1 and 0 keep 0x0A, 1 and 1 invert it to 0x05, 0
      // and 0 give 0, and 0 and 1 give 0x0F.
      composed[offset(x, y)] = static_cast<std::uint8_t>((under & screen_mask) ^ cursor_mask);
    }
  }
}

void erase_cursor(const CursorBox& box, const std::uint8_t* indexed, std::uint8_t* composed) {
  const int left = std::max(box.left, 0);
  const int right = std::min(box.left + kCursorSize, kScreenWidth);
  // A box wholly off to one side would otherwise give std::copy a reversed range.
  if (left >= right) return;
  for (int y = std::max(box.top, 0); y < std::min(box.top + kCursorSize, kScreenHeight); ++y) {
    std::copy(indexed + offset(left, y), indexed + offset(right, y), composed + offset(left, y));
  }
}

}  // namespace meridan
