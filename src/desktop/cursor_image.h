// The pointer's cursor image as the platform draws it over the frame: hot spot, the two
// 16 x 16 masks, where it stands, and the compositing of one frame with it.
#pragma once

#include <cstdint>

namespace meridan {

struct CursorImage {
  int x = 0;  // hot-spot position in screen pixels
  int y = 0;
  int hot_x = 0;
  int hot_y = 0;
  std::uint16_t masks[32] = {};  // 16 words of screen mask, then 16 of cursor mask
  bool visible = false;
  std::uint64_t shape_version = 0;  // grows with every new shape, so the display redraws it
};

// Where the cursor's 16 x 16 box starts on the screen.
struct CursorBox {
  int left = 0;
  int top = 0;
  std::uint64_t shape_version = 0;
  bool visible = false;
  bool operator==(const CursorBox&) const = default;
};

CursorBox cursor_box(const CursorImage& cursor);

// Draws the cursor into `composed`, a copy of the indexed frame `indexed`: each pixel under the
// image becomes (screen AND screen mask) XOR cursor mask on the four colour bits.
void draw_cursor(const CursorImage& cursor, const std::uint8_t* indexed, std::uint8_t* composed);

// Puts back the frame's own pixels in the 16 x 16 box at (left, top).
void erase_cursor(const CursorBox& box, const std::uint8_t* indexed, std::uint8_t* composed);

}  // namespace meridan
