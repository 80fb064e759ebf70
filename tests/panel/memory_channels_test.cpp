// Memory channels: selector and panel hit bands, the store and recall commands, the panel
// press message and the number read from a typed reply.
#include "panel/memory_channels.h"

#include <gtest/gtest.h>

#include <climits>

#include "screen/message_line.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::RecordingPointerDriver;
using testing::RecordingSerial;

// Positions are turned into channel numbers by hit_channel_panel and into a store or recall mode
// by hit_mcm_selector, and channel_press_action acts on both. The panel object carries the mode
// from one call to the next. Commands leave through the link and are read back from the recording
// serial device, while messages and colours are read from the surface, and pointer moves from the
// driver.
class ChannelTest : public ::testing::Test {
 protected:
  Surface surface;
  RecordingSerial serial;
  MessageLine messages{surface};
  Link link{serial, messages};
  RecordingPointerDriver driver;
  Pointer pointer{driver};
  ChannelPanel panel;
};

TEST_F(ChannelTest, PanelBands) {
  // hit_channel_panel is given no origin, so the panel is drawn at (20, 239) before any position
  // is tested.
  draw_channel_panel(surface, panel, 20, 239);
  struct Case {
    int x, y, expected;
  };
  // Cells are 6 pixels wide from x 20: 25 is still channel 0, 26 is channel 1, and 619 gives (619
  // - 20) / 6 = 99. The upper row answers from y 239 to 245 and the lower from 247 to 253, adding
  // 100; y 246 between them belongs to neither.
  const Case cases[] = {
      {20, 240, 0},   {25, 240, 0},   {26, 240, 1},  {619, 240, 99},  {620, 240, -1},
      {19, 240, -1},  {20, 239, 0},   {20, 245, 0},  {20, 246, -1},   {26, 247, 101},
      {26, 250, 101}, {26, 253, 101}, {26, 254, -1}, {619, 250, 199}, {15, 230, -1},  // the frame
      {49, 233, -1},  // the numbers above the first row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hit_channel_panel(panel, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(ChannelTest, PanelCellsNumbersAndFrame) {
  draw_channel_panel(surface, panel, 20, 239);
  EXPECT_EQ(surface.pixel(20, 240), 0);  // the gap left of channel 0
  // Channels that are multiples of 5 get colour 1 and the others 11, which makes single cells
  // easier to count across the row.
  EXPECT_EQ(surface.pixel(21, 239), 1);  // channel 0, a multiple of 5
  EXPECT_EQ(surface.pixel(25, 245), 1);
  EXPECT_EQ(surface.pixel(27, 242), 11);  // channel 1
  EXPECT_EQ(surface.pixel(21, 248), 1);   // channel 100
  EXPECT_EQ(surface.pixel(27, 254), 11);  // channel 101
  EXPECT_EQ(surface.pixel(27, 247), 0);
  EXPECT_EQ(surface.pixel(9, 228), 11);  // frame corners
  EXPECT_EQ(surface.pixel(631, 265), 11);
  int digits = 0;  // the "0" above channel 0, centred on (23, 233)
  for (int y = 229; y <= 237; ++y)
    for (int x = 19; x <= 27; ++x) digits += surface.pixel(x, y) == 11;
  EXPECT_GT(digits, 0);
}

TEST_F(ChannelTest, SelectorHitsAndFirstPass) {
  struct Case {
    int x, y;
    bool initial;
    int expected;
  };
  // Edges miss, including x 78, which the two buttons share. On the first pass the position is
  // ignored: (107, 204) lies on button 2, yet 1 is reported.
  const Case cases[] = {
      {49, 204, false, 1},  {107, 204, false, 2},  {78, 204, false, -1},
      {20, 204, false, -1}, {136, 204, false, -1}, {49, 194, false, -1},
      {49, 214, false, -1}, {78, 221, false, -1},  // the MCM caption box
      {0, 0, true, 1},      {107, 204, true, 1},
  };
  for (const Case& c : cases) {
    ChannelPanel p;
    // Starting from store makes the first-pass switch to recall visible, and shows that a miss
    // leaves the mode as it was.
    p.mcm_mode = kStore;
    const int hit = hit_mcm_selector(p, c.x, c.y, PassContext{c.initial}, surface, pointer);
    EXPECT_EQ(hit, c.expected) << c.x << "," << c.y;
    EXPECT_EQ(p.mcm_mode, hit == -1 ? kStore : hit);
  }
}

TEST_F(ChannelTest, SelectorRedrawsBothButtonsBetweenParkAndReturn) {
  draw_mcm_selector(surface);
  EXPECT_EQ(surface.pixel(22, 196), 1);
  EXPECT_EQ(surface.pixel(20, 194), 11);
  EXPECT_EQ(surface.pixel(49, 228), 11);  // caption box
  ASSERT_EQ(hit_mcm_selector(panel, 100, 200, PassContext{false}, surface, pointer), kStore);
  // The chosen button turns to colour 11 and the other to 1, so both must be repainted at each
  // change.
  EXPECT_EQ(surface.pixel(22, 196), 1);
  EXPECT_EQ(surface.pixel(80, 196), 11);
  EXPECT_EQ(surface.pixel(78, 194), 11);
  const std::vector<std::pair<int, int>> moves = {{30, 230}, {100, 200}};
  EXPECT_EQ(driver.moves, moves);
  ASSERT_EQ(hit_mcm_selector(panel, 30, 200, PassContext{false}, surface, pointer), kRecall);
  EXPECT_EQ(surface.pixel(22, 196), 11);
  EXPECT_EQ(surface.pixel(80, 196), 1);
}

TEST_F(ChannelTest, StorePressSendsSettingsAndReports) {
  draw_channel_panel(surface, panel, 20, 239);
  panel.mcm_mode = kStore;
  // The middle of cell 42: x is 20 + 252 + 3 = 275, and (275 - 20) / 6 rounds down to 42.
  const int n = hit_channel_panel(panel, 20 + 6 * 42 + 3, 242);
  ASSERT_EQ(n, 42);
  channel_press_action(panel, n, link, surface);
  // The channel goes first, then the current settings, and E1 last.
  EXPECT_EQ(serial.take(), "C042A0B0D4F00113000G0I0E1");
  std::string line;
  // Reads four cells beyond the 17 characters of the message, so blanks must follow it.
  for (int col = 3; col < 3 + 21; ++col) line += surface.text_cell(29, col);
  EXPECT_EQ(line, "Stored channel=42    ");
  EXPECT_EQ(link.memory().c, "C042");
  EXPECT_EQ(link.memory().e, "E1");
}

TEST_F(ChannelTest, RecallPressSendsTheChannelOnly) {
  // The mode was never set, so this also shows that a new panel starts in recall. Unlike a store,
  // it sends neither settings nor E1.
  channel_press_action(panel, 150, link, surface);
  EXPECT_EQ(serial.take(), "C150");
  std::string line;
  for (int col = 3; col < 3 + 20; ++col) line += surface.text_cell(29, col);
  EXPECT_EQ(line, "Recalled channel=150");
}

TEST_F(ChannelTest, TypedChannelsAreFormattedUnchanged) {
  recall_channel(link, 7);
  recall_channel(link, 250);
  recall_channel(link, -5);
  // Numbers are padded with zeros to three characters, the sign included, so -5 becomes -05. No
  // range is enforced here, and a longer number is sent in full.
  EXPECT_EQ(serial.take(), "C007C250C-05");
  EXPECT_EQ(channel_command(INT_MIN), "C-2147483648");
}

TEST(ReplyInteger, LeadingNumberWithOptionalSign) {
  struct Case {
    const char* reply;
    int expected;
  };
  // Leading spaces are skipped, but the sign must touch its digits: "- 5" gives 0. Reading stops
  // at the first character that is no digit, a reply without a number gives 0, and values beyond
  // int are held at its limits.
  const Case cases[] = {
      {"12", 12},
      {"007", 7},
      {"-5", -5},
      {"+8", 8},
      {"42abc", 42},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"1 2", 1},
      {" 9", 9},
      {"3.7", 3},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(reply_integer(c.reply), c.expected) << c.reply;
}

}  // namespace
}  // namespace meridan
