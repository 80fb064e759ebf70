// The palette mapped into a window's pixels, and the copies in either pixel size.
#include "desktop/window_palette.h"

#include <cstddef>

#include "screen/surface.h"

namespace meridan {

// Maps the 16 palette colours into a window's pixels, filling the 32-bit and the 16-bit table
// together; copy then scales indexed rectangles through the table for the pixel size. Until map
// has run, both tables hold zeros.
void WindowPalette::map(const SDL_PixelFormat& format) {
  if (format.format == format_) return;
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    const std::uint32_t rgb = kPalette[i];
    const std::uint32_t mapped =
        SDL_MapRGB(&format, static_cast<std::uint8_t>(rgb >> 16),
                   static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
    colours32_[i] = mapped;
    // Holds the whole pixel only for 2-byte formats; copy reads colours32_ for 4 bytes.
    colours16_[i] = static_cast<std::uint16_t>(mapped);
  }
  format_ = format.format;
}

void WindowPalette::copy(const std::uint8_t* indexed, const DamageRect& r, const ScaledTarget& to,
                         int bytes) const {
  if (bytes == 4) {
    scaled_copy(indexed, r, colours32_, to);
  } else {
    scaled_copy(indexed, r, colours16_, to);
  }
}

}  // namespace meridan
