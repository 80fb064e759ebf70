// The 8 x 16 text font of the text-cell layer (Freq and Time fields, message line, prompts).
#pragma once

#include <array>
#include <cstdint>

namespace meridan {

using TextGlyph = std::array<std::uint8_t, 16>;  // rows from the top, bit 7 leftmost

// The glyph of a character; codes outside 32..126 give an empty glyph.
const TextGlyph& text_glyph(unsigned char c);

}  // namespace meridan
