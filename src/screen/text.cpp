// draw_text and draw_glyph: captions in the 8 x 8 font, each glyph row drawn as a patterned line.
#include "screen/text.h"

#include "screen/font8x8.h"

namespace meridan {

void draw_glyph(Surface& surface, char c, int x, int y) {
  // Plain char may be signed: codes 128-255 arrive negative and map to an empty glyph.
  int code = static_cast<unsigned char>(c);
  if (code >= 'a' && code <= 'z') code -= 32;
  const CaptionGlyph& glyph = caption_glyph(code);
  for (int i = 0; i < 8; ++i) {
    // The row's bits as the pattern's high byte: an 8-pixel line uses exactly those bits,
    // and clear bits leave the screen as it was.
    surface.set_line_pattern(static_cast<std::uint16_t>(glyph[static_cast<std::size_t>(i)] << 8));
    surface.move_to(x, y + i);
    surface.line_to(x + 7, y + i);
  }
  surface.set_line_pattern(0xFFFF);
}

void draw_text(Surface& surface, Align align, std::string_view text, int x, int y,
               Direction direction) {
  // A NUL ends the text, as the callers' fixed-size buffers expect.
  const std::size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  const int n = static_cast<int>(text.size());
  int lead = 0;  // how far the first glyph starts before the point along the writing direction
  switch (align) {
    case Align::start:
      lead = 0;
      break;
    case Align::centre:
      lead = 4 * n;
      break;
    case Align::end:
      lead = 8 * n;
      break;
  }
  const bool vertical = direction == Direction::vertical;
  int gx = vertical ? x - 4 : x - lead;
  int gy = vertical ? y - lead : y - 4;
  for (const char c : text) {
    draw_glyph(surface, c, gx, gy);
    if (vertical) {
      gy += 8;
    } else {
      gx += 8;
    }
  }
  surface.set_line_pattern(0xFFFF);
}

}  // namespace meridan
