// The scaled copy of a changed rectangle into a window's pixels.
#include "screen/frame_damage.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/surface.h"

namespace meridan {
namespace {

// Copies one 10 by 10 piece of an indexed screen into a larger window through scaled_copy and
// checks every window pixel, for 32-bit and 16-bit pixels. The window starts filled with one
// marker value, so a write into the margins or outside the rectangle shows. The expected value of
// each window pixel is worked out backwards, from window position to screen pixel to colour.
constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth * kScreenHeight);

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

bool inside(const DamageRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

template <typename Pixel>
void expect_scaled_copy() {
  std::vector<std::uint8_t> indexed(kPixels);
  // Bytes above 15 are included on purpose of the low four bits: byte 3 is 21, or 0x15, and must
  // come out as colour 5.
  for (std::size_t i = 0; i < kPixels; ++i) indexed[i] = static_cast<std::uint8_t>(i * 7 % 256);
  Pixel colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = static_cast<Pixel>(0x100 + i);
  constexpr int kScale = 3;
  constexpr int kLeft = 5;
  constexpr int kTop = 2;
  constexpr int kWidth = kScreenWidth * kScale + 2 * kLeft;
  constexpr int kHeight = kScreenHeight * kScale + 2 * kTop;
  constexpr Pixel kUntouched = 0x7777;
  std::vector<Pixel> window(static_cast<std::size_t>(kWidth * kHeight), kUntouched);
  const ScaledTarget target{reinterpret_cast<std::uint8_t*>(window.data()),
                            kWidth * static_cast<int>(sizeof(Pixel)), kScale, kLeft, kTop};
  const DamageRect r{630, 470, 10, 10};  // the bottom right corner, to the last pixel
  scaled_copy(indexed.data(), r, colours, target);
  EXPECT_EQ(scaled_rect(r, target),
            (DamageRect{kLeft + 630 * kScale, kTop + 470 * kScale, 10 * kScale, 10 * kScale}));
  for (int wy = 0; wy < kHeight; ++wy) {
    for (int wx = 0; wx < kWidth; ++wx) {
      const int x = (wx - kLeft) / kScale;
      const int y = (wy - kTop) / kScale;
      // Division truncates towards zero, so window column 3 gives screen column 0 although it lies
      // in the margin; hence the tests against kLeft and kTop.
      const bool in = wx >= kLeft && wy >= kTop && inside(r, x, y);
      const Pixel want = in ? colours[indexed[at(x, y)] & 0x0F] : kUntouched;
      ASSERT_EQ(window[static_cast<std::size_t>(wy * kWidth + wx)], want)
          << "window pixel (" << wx << ", " << wy << ")";
    }
  }
}

TEST(ScaledCopy, DrawsEachPixelAsABlockInsideTheRectangleOnly) {
  expect_scaled_copy<std::uint32_t>();
  expect_scaled_copy<std::uint16_t>();
}

}  // namespace
}  // namespace meridan
