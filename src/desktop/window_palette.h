// The 16 screen colours in a window's own pixel format, and the scaled copy of screen
// rectangles into pixels of that format.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "screen/frame_damage.h"

namespace meridan {

class WindowPalette {
 public:
  // The palette as SDL maps colours for `format` (4 or 2 bytes a pixel); remembers which
  // format it was, so mapping the same one again does nothing.
  void map(const SDL_PixelFormat& format);
  std::uint32_t format() const { return format_; }
  // Rectangle r of the indexed screen scaled into `to`, `bytes` (4 or 2) a pixel.
  void copy(const std::uint8_t* indexed, const DamageRect& r, const ScaledTarget& to,
            int bytes) const;

 private:
  std::uint32_t format_ = 0;
  std::uint32_t colours32_[16] = {};
  std::uint16_t colours16_[16] = {};
};

}  // namespace meridan
