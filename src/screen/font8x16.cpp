// The 8 x 16 text font. Placeholder shapes until the real font lands.
#include "screen/font8x16.h"

namespace meridan {

const TextGlyph& text_glyph(unsigned char c) {
  static constexpr TextGlyph kEmpty{};
  static constexpr TextGlyph kBox{0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                  0x42, 0x42, 0x42, 0x7E, 0, 0, 0, 0};
  if (c <= 32 || c > 126) return kEmpty;
  return kBox;
}

}  // namespace meridan
