// Drawing a mark's name glyph row by glyph row, each row cut to the clip box.
#include "dial/mark_name.h"

#include <algorithm>
#include <cstdint>

#include "screen/font8x8.h"

namespace meridan {

void draw_mark_name(Surface& surface, std::string_view name, int x, int y, const Rect& clip) {
  // A NUL ends the text, as in draw_text.
  const std::size_t end = name.find('\0');
  if (end != std::string_view::npos) name = name.substr(0, end);
  const int gx = x - 4;
  const int left = std::max(gx, clip.left);
  const int right = std::min(gx + 7, clip.right);
  int gy = y;
  for (const char c : name) {
    if (gy > clip.bottom) break;
    int code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') code -= 32;
    const CaptionGlyph& glyph = caption_glyph(code);
    for (int i = 0; i < 8 && left <= right; ++i) {
      const int row = gy + i;
      if (row < clip.top || row > clip.bottom) continue;
      // The row's bits as the pattern's high byte, shifted so that the line's first pixel,
      // at `left`, takes the bit of its own column.
      const auto bits = static_cast<std::uint16_t>(glyph[static_cast<std::size_t>(i)] << 8);
      surface.set_line_pattern(static_cast<std::uint16_t>(bits << (left - gx)));
      surface.move_to(left, row);
      surface.line_to(right, row);
    }
    gy += 8;
  }
  surface.set_line_pattern(0xFFFF);
}

}  // namespace meridan
