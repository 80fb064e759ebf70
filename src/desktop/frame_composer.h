// The indexed frame with the cursor drawn over it, as the window shows it: kept up to date
// from the rectangles the framebuffer drew and the cursor, with the screen rectangles each
// update changed.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/cursor_image.h"
#include "screen/frame_damage.h"

namespace meridan {

class Surface;

class FrameComposer {
 public:
  // True when neither the frame nor the cursor changed since the last compose. Another
  // surface (the setup screen's, or the main one back) is a new frame whatever its generation.
  bool up_to_date(const Surface& surface, const CursorImage& cursor) const;
  // Brings the composed frame up to date and returns the screen rectangles that changed on it:
  // what the framebuffer drew since the last compose (as it says, no frames are compared) and
  // the cursor's old and new boxes, or the whole screen for the first frame, another surface,
  // and when `whole` asks for it.
  std::vector<DamageRect> compose(const Surface& surface, const CursorImage& cursor, bool whole);
  // The next compose starts again from the whole frame (a new window).
  void reset() { have_frame_ = false; }
  bool has_frame() const { return have_frame_; }
  // The frame with the cursor over it, kScreenWidth x kScreenHeight colour indices.
  const std::uint8_t* pixels() const { return composed_.data(); }

 private:
  std::vector<std::uint8_t> composed_;  // the framebuffer as last shown, the cursor over it
  const Surface* source_ = nullptr;
  std::uint64_t generation_ = 0;
  CursorBox drawn_cursor_{};
  bool have_frame_ = false;
};

}  // namespace meridan
