// What of a drawn rectangle changed, and drawing such rectangles scaled into a window's pixels.
#include "screen/frame_damage.h"

#include <algorithm>
#include <cstring>

#include "screen/surface.h"

namespace meridan {

namespace {

// Screens are stored row after row, one byte a pixel, with no padding between rows.
std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace

// Rows that are equal cost one memcmp; those that differ are also scanned from both ends.
// Rectangle r must lie inside the screen, as nothing here clips it.
std::optional<DamageRect> changed_part(const std::uint8_t* now, const std::uint8_t* shown,
                                       const DamageRect& r) {
  // A top of -1 means no difference so far. Left and right start just outside r, crossed over (14
  // and 9 for x 10, width 4), so the first row that differs sets both.
  int top = -1;
  int bottom = -1;
  int left = r.x + r.w;
  int right = r.x - 1;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint8_t* a = now + at(r.x, y);
    const std::uint8_t* b = shown + at(r.x, y);
    const auto w = static_cast<std::size_t>(r.w);
    if (std::memcmp(a, b, w) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // Neither scan needs a bound: memcmp has shown that the row holds a differing byte, and both
    // stop there at the latest.
    std::size_t first = 0;
    while (a[first] == b[first]) ++first;
    std::size_t last = w - 1;
    while (a[last] == b[last]) --last;
    left = std::min(left, r.x + static_cast<int>(first));
    right = std::max(right, r.x + static_cast<int>(last));
  }
  if (top < 0) return std::nullopt;
  // The edges are inclusive, hence the + 1: differences in columns 3 to 5 give a width of 3.
  return DamageRect{left, top, right - left + 1, bottom - top + 1};
}

// Nothing is clipped: the scaled rectangle must lie inside the target's pixels.
template <typename Pixel>
void scaled_copy(const std::uint8_t* indexed, const DamageRect& r, const Pixel (&colours)[16],
                 const ScaledTarget& target) {
  const int scale = target.scale;
  const auto row_bytes = static_cast<std::size_t>(r.w * scale) * sizeof(Pixel);
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint8_t* from = indexed + at(r.x, y);
    // The pitch counts bytes, so the offset is worked out in bytes. With left 10, r.x 5, scale 2
    // and 32-bit pixels, a line starts (10 + 10) * 4 = 80 bytes in.
    std::uint8_t* first_line = target.pixels +
                               static_cast<std::ptrdiff_t>(target.top + y * scale) * target.pitch +
                               static_cast<std::ptrdiff_t>(target.left + r.x * scale) *
                                   static_cast<std::ptrdiff_t>(sizeof(Pixel));
    Pixel* to = reinterpret_cast<Pixel*>(first_line);
    for (int x = 0; x < r.w; ++x) {
      const Pixel colour = colours[from[x] & 0x0F];
      for (int k = 0; k < scale; ++k) *to++ = colour;
    }
    // The other lines of the block row are copies of the first.
    for (int k = 1; k < scale; ++k) {
      std::memcpy(first_line + static_cast<std::ptrdiff_t>(k) * target.pitch, first_line,
                  row_bytes);
    }
  }
}

// The template's body is in this .cpp, so other sources can link just the pixel types instantiated
// here; a new type needs its own line.
template void scaled_copy<std::uint32_t>(const std::uint8_t*, const DamageRect&,
                                         const std::uint32_t (&)[16], const ScaledTarget&);
template void scaled_copy<std::uint16_t>(const std::uint8_t*, const DamageRect&,
                                         const std::uint16_t (&)[16], const ScaledTarget&);

// Uses the same mapping as scaled_copy, and the two must stay in step. At scale 2 with the corner
// at (10, 20), {5, 3, 4, 2} becomes {20, 26, 8, 4}.
DamageRect scaled_rect(const DamageRect& r, const ScaledTarget& target) {
  return DamageRect{target.left + r.x * target.scale, target.top + r.y * target.scale,
                    r.w * target.scale, r.h * target.scale};
}

}  // namespace meridan
