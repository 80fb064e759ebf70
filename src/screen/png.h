// PNG snapshots of the framebuffer, in the standard 16-colour palette.
#pragma once

#include <string>

#include "screen/surface.h"

namespace meridan {

// Writes the 640 x 480 framebuffer to path as an 8-bit palette PNG; false on any failure
// (a partly written file is removed).
bool write_png(const Surface& surface, const std::string& path);

}  // namespace meridan
