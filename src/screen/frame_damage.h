// What of a drawn screen rectangle changed, and its integer-scaled copy into a window's pixels:
// a present costs in proportion to what was drawn, not to the window.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/damage_log.h"

namespace meridan {

// The part of rectangle r where the frame `now` differs from `shown` (both whole indexed
// screens): from the first to the last row of r that differs, as wide as the differences in
// those rows reach; nothing when r is the same in both. Costs in proportion to r alone.
std::optional<DamageRect> changed_part(const std::uint8_t* now, const std::uint8_t* shown,
                                       const DamageRect& r);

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
