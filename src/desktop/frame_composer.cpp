// Composing the framebuffer and the cursor into the frame the window shows, and the screen
// rectangles each update changed.
#include "desktop/frame_composer.h"

#include <algorithm>

#include "screen/pointer.h"
#include "screen/surface.h"

namespace meridan {

namespace {

DamageRect clipped_box(const CursorBox& box) {
  const int left = std::clamp(box.left, 0, kScreenWidth);
  const int top = std::clamp(box.top, 0, kScreenHeight);
  const int right = std::clamp(box.left + kCursorSize, 0, kScreenWidth);
  const int bottom = std::clamp(box.top + kCursorSize, 0, kScreenHeight);
  return DamageRect{left, top, right - left, bottom - top};
}

}  // namespace

bool FrameComposer::up_to_date(const Surface& surface, const CursorImage& cursor) const {
  return have_frame_ && source_ == &surface && surface.generation() == generation_ &&
         cursor_box(cursor) == drawn_cursor_;
}

std::vector<DamageRect> FrameComposer::compose(const Surface& surface, const CursorImage& cursor,
                                               bool whole) {
  const CursorBox box = cursor_box(cursor);
  // What the framebuffer drew since the frame last shown; all of it for another surface, for
  // the first frame, and when the framebuffer no longer knows.
  std::vector<DamageRect> rects;
  bool all = whole || !have_frame_ || source_ != &surface;
  if (!all && surface.generation() != generation_) {
    all = !surface.drawn_since(generation_, rects);
  }
  source_ = &surface;
  generation_ = surface.generation();
  if (all) {
    composed_.assign(surface.pixels(), surface.pixels() + kScreenWidth * kScreenHeight);
    draw_cursor(cursor, surface.pixels(), composed_.data());
    drawn_cursor_ = box;
    have_frame_ = true;
    return {DamageRect{0, 0, kScreenWidth, kScreenHeight}};
  }
  // A drawing may paint what was there already (a field written again with the same text, a
  // strip repainted in its own colours): only what changed of each drawn rectangle is sent.
  std::size_t kept = 0;
  for (const DamageRect& drawn : rects) {
    const std::optional<DamageRect> r = changed_part(surface.pixels(), composed_.data(), drawn);
    if (!r) continue;
    for (int y = r->y; y < r->y + r->h; ++y) {
      const auto from = static_cast<std::ptrdiff_t>(y * kScreenWidth + r->x);
      std::copy(surface.pixels() + from, surface.pixels() + from + r->w, composed_.begin() + from);
    }
    rects[kept++] = *r;
  }
  rects.resize(kept);
  erase_cursor(drawn_cursor_, surface.pixels(), composed_.data());
  draw_cursor(cursor, surface.pixels(), composed_.data());
  // The cursor's old and new places, whether or not it moved: a change under it shows there.
  for (const CursorBox& b : {drawn_cursor_, box}) {
    const DamageRect r = clipped_box(b);
    if (r.w > 0 && r.h > 0) rects.push_back(r);
  }
  drawn_cursor_ = box;
  return rects;
}

}  // namespace meridan
