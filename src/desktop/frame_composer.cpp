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
  const std::size_t size = static_cast<std::size_t>(kScreenWidth * kScreenHeight);
  const bool frame_changed = source_ != &surface || surface.generation() != generation_;
  const CursorBox box = cursor_box(cursor);
  source_ = &surface;
  generation_ = surface.generation();
  std::vector<DamageRect> rects;
  if (!have_frame_) {
    indexed_.assign(surface.pixels(), surface.pixels() + size);
    composed_ = indexed_;
    draw_cursor(cursor, indexed_.data(), composed_.data());
    drawn_cursor_ = box;
    have_frame_ = true;
    return {DamageRect{0, 0, kScreenWidth, kScreenHeight}};
  }
  if (frame_changed) rects = take_damage(surface.pixels(), indexed_.data());
  for (const DamageRect& r : rects) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto from = static_cast<std::ptrdiff_t>(y * kScreenWidth + r.x);
      std::copy(indexed_.begin() + from, indexed_.begin() + from + r.w, composed_.begin() + from);
    }
  }
  erase_cursor(drawn_cursor_, indexed_.data(), composed_.data());
  draw_cursor(cursor, indexed_.data(), composed_.data());
  // The cursor's old and new places, whether or not it moved: a change under it shows there.
  for (const CursorBox& b : {drawn_cursor_, box}) {
    const DamageRect r = clipped_box(b);
    if (r.w > 0 && r.h > 0) rects.push_back(r);
  }
  drawn_cursor_ = box;
  if (whole) rects.assign(1, DamageRect{0, 0, kScreenWidth, kScreenHeight});
  return rects;
}

}  // namespace meridan
