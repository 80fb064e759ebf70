// The cursor over the frame: each pixel under the image is (frame AND screen mask) XOR cursor
// mask, bit 15 of a mask word leftmost; the image is clipped at the screen's edges, and erasing
// it puts the frame's pixels back.
#include "desktop/cursor_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/surface.h"

namespace meridan {
namespace {

constexpr std::uint8_t kUnder = 5;  // 0101: every colour rule gives a different result on it

class CursorImageTest : public ::testing::Test {
 protected:
  std::uint8_t at(int x, int y) const {
    return composed[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  void compose() {
    composed = indexed;
    draw_cursor(cursor, indexed.data(), composed.data());
  }
  int count(std::uint8_t colour) const {
    int n = 0;
    for (std::uint8_t pixel : composed) n += pixel == colour;
    return n;
  }

  std::vector<std::uint8_t> indexed =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kScreenWidth * kScreenHeight), kUnder);
  std::vector<std::uint8_t> composed;
  CursorImage cursor;
};

TEST_F(CursorImageTest, TheMasksPickTransparentBlackWhiteOrInverted) {
  cursor.x = 100;
  cursor.y = 50;
  cursor.visible = true;
  // Rows 0..3: screen mask, cursor mask.
  constexpr std::uint16_t kRows[][2] = {
      {0xFFFF, 0x0000}, {0x0000, 0x0000}, {0x0000, 0xFFFF}, {0xFFFF, 0xFFFF}, {0x7FFF, 0x8000}};
  constexpr std::uint8_t kShown[] = {kUnder, 0, 15, kUnder ^ 15};
  for (int row = 0; row < 16; ++row) cursor.masks[row] = 0xFFFF;  // the rest transparent
  for (int row = 0; row < 5; ++row) {
    cursor.masks[row] = kRows[row][0];
    cursor.masks[16 + row] = kRows[row][1];
  }
  compose();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 16; ++column) {
      EXPECT_EQ(at(100 + column, 50 + row), kShown[row]) << "row " << row << " column " << column;
    }
  }
  // Bit 15 is the leftmost column.
  EXPECT_EQ(at(100, 54), 15);
  EXPECT_EQ(at(101, 54), kUnder);
  EXPECT_EQ(count(kUnder), kScreenWidth * kScreenHeight - 3 * 16 - 1);
}

TEST_F(CursorImageTest, TheImageIsClippedAtTheEdgesAndErasedWhereItWasDrawn) {
  constexpr struct {
    const char* what;
    int x, y, hot_x, hot_y;
    int shown;  // pixels of the 16 x 16 box on the screen
  } kCases[] = {
      {"inside the screen", 100, 50, 0, 0, 256},
      {"at the bottom right corner", kScreenWidth - 5, kScreenHeight - 10, 0, 0, 5 * 10},
      {"the hot spot pushing the box off the top left", 2, 3, 8, 8, 10 * 11},
      {"one column left on the screen", 0, 0, 15, 0, 16},
  };
  for (const auto& c : kCases) {
    cursor = CursorImage{};  // all-zero masks: black
    cursor.x = c.x;
    cursor.y = c.y;
    cursor.hot_x = c.hot_x;
    cursor.hot_y = c.hot_y;
    cursor.visible = true;
    compose();
    EXPECT_EQ(count(0), c.shown) << c.what;
    erase_cursor(cursor_box(cursor), indexed.data(), composed.data());
    EXPECT_EQ(composed, indexed) << c.what;
  }
}

TEST_F(CursorImageTest, AHiddenCursorDrawsNothing) {
  cursor.x = 100;
  cursor.y = 50;
  compose();
  EXPECT_EQ(composed, indexed);
}

}  // namespace
}  // namespace meridan
