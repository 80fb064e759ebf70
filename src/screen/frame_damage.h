// Where a new frame differs from the one last shown, as a few rectangles that cover every
// changed pixel, and the integer-scaled copy of such a rectangle into a window's pixels: a
// present then costs in proportion to what changed, not to the window.
#pragma once

#include <cstdint>
#include <vector>

namespace meridan {

struct DamageRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const DamageRect&) const = default;
};

// Compares the frame `now` with `shown` (both whole indexed screens), copies what changed into
// `shown` and returns rectangles that together cover every pixel that changed: one for each
// run of changed rows, as wide as the changes in those rows reach. Nothing for equal frames.
std::vector<DamageRect> take_damage(const std::uint8_t* now, std::uint8_t* shown);

// The window's pixels: `pixels` with `pitch` bytes a row, the screen placed with its top left
// corner at (left, top) and each screen pixel drawn as a scale x scale block.
struct ScaledTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int scale = 1;
  int left = 0;
  int top = 0;
};

// Draws rectangle r of the indexed screen into the target, colour index i (its low four bits)
// as colours[i]. Pixel is the target's pixel type: 32 or 16 bits.
template <typename Pixel>
void scaled_copy(const std::uint8_t* indexed, const DamageRect& r, const Pixel (&colours)[16],
                 const ScaledTarget& target);

// The rectangle of the target that screen rectangle r covers.
DamageRect scaled_rect(const DamageRect& r, const ScaledTarget& target);

}  // namespace meridan
