// Finding the changed rectangles of a frame and drawing them scaled.
#include "screen/frame_damage.h"

#include <algorithm>
#include <cstring>

#include "screen/surface.h"

namespace meridan {

namespace {

// More separate runs than this (a frame drawn anew) are sent as the one rectangle around them
// all: past that point a rectangle each costs more to announce than it saves.
constexpr std::size_t kMostRects = 16;

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

}  // namespace

std::vector<DamageRect> take_damage(const std::uint8_t* now, std::uint8_t* shown) {
  std::vector<DamageRect> rects;
  int run_top = -1;
  int run_left = kScreenWidth;
  int run_right = 0;  // one past the last changed column
  const auto close_run = [&](int end_row) {
    if (run_top < 0) return;
    rects.push_back(DamageRect{run_left, run_top, run_right - run_left, end_row - run_top});
    run_top = -1;
    run_left = kScreenWidth;
    run_right = 0;
  };
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* a = now + at(0, y);
    std::uint8_t* b = shown + at(0, y);
    if (std::memcmp(a, b, kScreenWidth) == 0) {
      close_run(y);
      continue;
    }
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = kScreenWidth - 1;
    while (a[last] == b[last]) --last;
    std::copy(a + first, a + last + 1, b + first);
    if (run_top < 0) run_top = y;
    run_left = std::min(run_left, first);
    run_right = std::max(run_right, last + 1);
  }
  close_run(kScreenHeight);
  if (rects.size() > kMostRects) {
    DamageRect all = rects.front();
    int right = all.x + all.w;
    for (const DamageRect& r : rects) {
      all.x = std::min(all.x, r.x);
      right = std::max(right, r.x + r.w);
    }
    all.w = right - all.x;
    all.h = rects.back().y + rects.back().h - all.y;
    rects.assign(1, all);
  }
  return rects;
}

template <typename Pixel>
void scaled_copy(const std::uint8_t* indexed, const DamageRect& r, const Pixel (&colours)[16],
                 const ScaledTarget& target) {
  const int scale = target.scale;
  const auto row_bytes = static_cast<std::size_t>(r.w * scale) * sizeof(Pixel);
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::uint8_t* from = indexed + at(r.x, y);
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

template void scaled_copy<std::uint32_t>(const std::uint8_t*, const DamageRect&,
                                         const std::uint32_t (&)[16], const ScaledTarget&);
template void scaled_copy<std::uint16_t>(const std::uint8_t*, const DamageRect&,
                                         const std::uint16_t (&)[16], const ScaledTarget&);

DamageRect scaled_rect(const DamageRect& r, const ScaledTarget& target) {
  return DamageRect{target.left + r.x * target.scale, target.top + r.y * target.scale,
                    r.w * target.scale, r.h * target.scale};
}

}  // namespace meridan
