// Button groups: hit bounds, the first-pass rule, the moving highlight and presets.
#include "panel/button_group.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace meridan {
namespace {

using testing::RecordingPointerDriver;

// Presses are simulated by calling button_group_hit with a position and a PassContext. Its result
// is a button number counted from 1, or -1 for a miss, and its effects are read from the group's
// selected field, the pixels of the surface and the moves recorded by the driver behind the
// pointer. Selection lives in the group, which each test makes afresh, while surface and driver
// last for the whole test. Tests that examine frames and unpressed faces draw the group first.
class ButtonGroupTest : public ::testing::Test {
 protected:
  Surface surface;
  RecordingPointerDriver driver;
  // Holds on to the driver declared above it, so the driver has to be constructed first.
  Pointer pointer{driver};
};

TEST_F(ButtonGroupTest, HitsOnlyStrictlyInsideAButton) {
  struct Case {
    int x, y, expected;
  };
  // Neighbouring buttons share a border line: y 310 is both the bottom of RTTY and the top of CW.
  // Both bounds are exclusive, so 310 hits neither and 311 is the first row of CW.
  const Case cases[] = {
      {73, 300, 1},                                   // RTTY
      {73, 310, -1},                                  // the row shared by RTTY and CW
      {73, 311, 2},                                   // CW
      {25, 300, -1},                                  // left edge
      {26, 300, 1},   {120, 300, 1}, {121, 300, -1},  // right edge
      {73, 290, -1},                                  // top edge
      {73, 291, 1},   {73, 429, 7},  {73, 430, -1},   // bottom edge of FAX
      {200, 300, -1},
  };
  for (const Case& c : cases) {
    ButtonGroup modes = mode_group();
    EXPECT_EQ(button_group_hit(modes, c.x, c.y, PassContext{false}, surface, pointer), c.expected)
        << c.x << "," << c.y;
  }
}

TEST_F(ButtonGroupTest, MissDrawsNothingAndLeavesThePointer) {
  ButtonGroup modes = mode_group();
  // The generation changes when something is drawn, so an equal value afterwards shows that the
  // miss painted nothing.
  const auto before = surface.generation();
  EXPECT_EQ(button_group_hit(modes, 73, 310, PassContext{false}, surface, pointer), -1);
  EXPECT_EQ(surface.generation(), before);
  EXPECT_TRUE(driver.moves.empty());
  EXPECT_EQ(modes.selected, 0);
}

TEST_F(ButtonGroupTest, FirstPassReportsInitialSelectionsAndFunctionKeysNothing) {
  ButtonGroup ranges = range_group();
  ButtonGroup modes = mode_group();
  ButtonGroup bandwidths = bandwidth_group();
  ButtonGroup keys = function_key_group();
  // (0, 0) lies on no button: the first pass must not look at the position.
  EXPECT_EQ(button_group_hit(ranges, 0, 0, PassContext{true}, surface, pointer), 1);
  EXPECT_EQ(button_group_hit(modes, 0, 0, PassContext{true}, surface, pointer), 5);
  EXPECT_EQ(button_group_hit(bandwidths, 0, 0, PassContext{true}, surface, pointer), 2);
  // Taken after the three groups have reported, so that the comparison covers the function keys
  // alone: without a selection to report they must not move the pointer either.
  const auto moves = driver.moves.size();
  EXPECT_EQ(button_group_hit(keys, 300, 337, PassContext{true}, surface, pointer), -1);
  EXPECT_EQ(driver.moves.size(), moves);
  EXPECT_EQ(ranges.selected, 1);
  EXPECT_EQ(modes.selected, 5);
  EXPECT_EQ(bandwidths.selected, 2);
}

TEST_F(ButtonGroupTest, FirstPassTakesTheFirstOfPressedOrInitialButton) {
  ButtonGroup modes = mode_group();
  // The walk goes in table order: a first-pass press inside an earlier button wins.
  EXPECT_EQ(button_group_hit(modes, 73, 300, PassContext{true}, surface, pointer), 1);
  // The initial button is 5 and this position lies in button 7, so the walk meets 5 first. In the
  // case above, the press in button 1 came before it.
  ButtonGroup later = mode_group();
  EXPECT_EQ(button_group_hit(later, 73, 420, PassContext{true}, surface, pointer), 5);
}

TEST_F(ButtonGroupTest, HitParksThePointerAndPutsItBack) {
  ButtonGroup keys = function_key_group();
  const auto before = surface.generation();
  EXPECT_EQ(button_group_hit(keys, 300, 382, PassContext{false}, surface, pointer), kChanSto);
  // The pointer goes to its parking place first and then back to the pressed position, even for a
  // group that repaints nothing.
  const std::vector<std::pair<int, int>> expected = {{30, 230}, {300, 382}};
  EXPECT_EQ(driver.moves, expected);
  EXPECT_EQ(surface.generation(), before);  // function keys never change colour
  EXPECT_EQ(keys.selected, 0);
}

TEST_F(ButtonGroupTest, DrawsFacesFramesAndCaptionColours) {
  ButtonGroup modes = mode_group();
  draw_button_group(surface, modes);
  EXPECT_EQ(surface.pixel(25, 290), 15);   // frame
  EXPECT_EQ(surface.pixel(121, 430), 15);  // frame of FAX
  EXPECT_EQ(surface.pixel(30, 295), 4);    // RTTY face
  EXPECT_EQ(surface.pixel(30, 395), 14);   // FM face
  EXPECT_EQ(surface.pixel(30, 415), 6);    // FAX face
  EXPECT_EQ(caption_colour(14), 4);
  // The two loops together cover all sixteen colours, so a face colour cannot change sides
  // unnoticed.
  for (int light : {7, 10, 11, 14, 15}) EXPECT_EQ(caption_colour(light), 4) << light;
  for (int dark : {0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 13}) EXPECT_EQ(caption_colour(dark), 15);
}

// Counts the pixels of a colour strictly inside a button.
int count_inside(const Surface& surface, const Button& b, int colour) {
  // Starts and stops one pixel inside the border, so the white frame is not counted with a white
  // face or caption.
  int n = 0;
  for (int y = b.rect().top + 1; y < b.rect().bottom; ++y)
    for (int x = b.rect().left + 1; x < b.rect().right; ++x) n += surface.pixel(x, y) == colour;
  return n;
}

TEST_F(ButtonGroupTest, SelectionMovesWithinAGroupOnly) {
  ButtonGroup modes = mode_group();
  ButtonGroup bandwidths = bandwidth_group();
  draw_button_group(surface, modes);
  draw_button_group(surface, bandwidths);
  // The tables count from 0 and hits from 1: index 5 is the button reported as 6, index 2 the one
  // reported as 3.
  const Button& fm = kModeButtons[5];
  const Button& usb = kModeButtons[2];
  // The number of pixels count_inside visits. A button from 25 to 121 and 290 to 310 has 95 by 19,
  // or 1805.
  const int inside =
      (fm.rect().right - fm.rect().left - 1) * (fm.rect().bottom - fm.rect().top - 1);

  ASSERT_EQ(button_group_hit(modes, 73, 400, PassContext{false}, surface, pointer), 6);  // FM
  const int fm_black = count_inside(surface, fm, 0);
  EXPECT_GT(fm_black, 0);  // black caption
  // White and black together fill the inside, so no pixel of the old yellow face or its red
  // caption is left.
  EXPECT_EQ(count_inside(surface, fm, 15) + fm_black, inside);
  EXPECT_EQ(surface.pixel(fm.rect().left, fm.rect().top), 15);  // the frame stays

  // Another group's press leaves FM selected.
  ASSERT_EQ(button_group_hit(bandwidths, 200, 420, PassContext{false}, surface, pointer), 4);
  // An unchanged count of caption pixels shows that the bandwidth press did not repaint the mode
  // group.
  EXPECT_EQ(count_inside(surface, fm, 0), fm_black);

  ASSERT_EQ(button_group_hit(modes, 73, 340, PassContext{false}, surface, pointer), 3);  // USB
  EXPECT_EQ(modes.selected, 3);
  EXPECT_GT(count_inside(surface, usb, 0), 0);
  // FM back to yellow with a white caption, where draw_button_group drew it red.
  const int fm_white = count_inside(surface, fm, 15);
  EXPECT_GT(fm_white, 0);
  EXPECT_EQ(count_inside(surface, fm, 14) + fm_white, inside);
  EXPECT_EQ(count_inside(surface, fm, 4), 0);
}

TEST_F(ButtonGroupTest, PressingTheSelectedButtonReportsItAgain) {
  ButtonGroup ranges = range_group();
  EXPECT_EQ(button_group_hit(ranges, 560, 420, PassContext{false}, surface, pointer), kExitButton);
  EXPECT_EQ(button_group_hit(ranges, 560, 420, PassContext{false}, surface, pointer), kExitButton);
  // The second press must not toggle the highlight off: the button still has white pixels inside.
  EXPECT_GT(count_inside(surface, kRangeButtons[6], 15), 0);
}

TEST(ButtonGroupPreset, FirstMatchingCommandElseOne) {
  struct Case {
    const char* line;
    int expected;
  };
  // The line must equal a command in full: "D22" does not match "D2", and "D" matches nothing. The
  // mode commands count from 0, so "D2" selects button 3 and "D6" button 7; with no match, button
  // 1 is chosen.
  const Case modes[] = {{"D2", 3}, {"D6", 7}, {"D9", 1}, {"D", 1}, {"D22", 1}, {"", 1}};
  for (const Case& c : modes) {
    ButtonGroup group = mode_group();
    preset_selection(group, c.line);
    EXPECT_EQ(group.initial_selection, c.expected) << c.line;
  }
  ButtonGroup bandwidths = bandwidth_group();
  preset_selection(bandwidths, "B0");
  EXPECT_EQ(bandwidths.initial_selection, 1);
  EXPECT_EQ(button_command(bandwidths, 3), "B2");
  // A number that has no command in the group gives an empty string instead of failing.
  EXPECT_EQ(button_command(bandwidths, 5), "");
}

}  // namespace
}  // namespace meridan
