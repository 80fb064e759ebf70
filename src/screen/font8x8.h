// The program's own 8 x 8 caption font: one glyph per character code 0-127.
#pragma once

#include <array>
#include <cstdint>

namespace meridan {

// Rows from the top, bit 7 the leftmost pixel.
using CaptionGlyph = std::array<std::uint8_t, 8>;

// The glyph of a character code; codes outside 0..127 give an empty glyph.
const CaptionGlyph& caption_glyph(int code);

}  // namespace meridan
