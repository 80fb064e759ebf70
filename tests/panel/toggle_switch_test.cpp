// Toggle switches: caption-cell presses, the commands and database choices they carry out,
// re-applying them all, and presets from the configuration.
#include "panel/toggle_switch.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/message_line.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::RecordingSerial;

// Presses switches by pixel position and checks what comes out: bytes on a recording serial line,
// database numbers in a vector and pixels on a surface. A press changes the switch's state in the
// table, and targets carries any resulting command to the link or any database choice to the
// callback. Checks within a test depend on order, because serial.take() returns just what was sent
// since the previous take.
class SwitchTest : public ::testing::Test {
 protected:
  // Aims at the centre of the caption cell, left of the middle line: for AGC, 398 + (446 - 398) /
  // 2 = 422 across and 330 + 10 = 340 down.
  int press(const ToggleSwitch& s) {
    return click_switch(switches, s.box.left + (s.mid() - s.box.left) / 2, s.box.top + 10, surface,
                        targets);
  }
  const ToggleSwitch& sw(SwitchIndex i) const { return switches.table[i]; }

  Surface surface;
  RecordingSerial serial;
  MessageLine messages{surface};
  Link link{serial, messages};
  std::vector<int> databases;
  SwitchTargets targets{link, [this](int n) { databases.push_back(n); }};
  Switches switches;
};

// AGC starts at state 1, so three presses step it to 2, 0 and back to 1, sending G1, G2 and G0.
TEST_F(SwitchTest, AgcCyclesFastOffSlow) {
  std::string sent;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(press(sw(kAgc)), 1);
    sent += serial.take() + "|";
  }
  EXPECT_EQ(sent, "G1|G2|G0|");
  EXPECT_EQ(sw(kAgc).state, 1);
}

TEST_F(SwitchTest, AttenAndRemSendTheirCommands) {
  press(sw(kAtten));
  EXPECT_EQ(serial.take(), "A1");
  press(sw(kRem));
  // H0 makes the link re-send the remembered settings; A1 is remembered by now.
  EXPECT_EQ(serial.take(), "H0A1B0D4F00113000G0I0");
  EXPECT_EQ(sw(kRem).state, 0);
}

TEST_F(SwitchTest, DbaseWrapsFrom23To0AndSelectsIt) {
  switches.table[kDbase].state = 23;
  press(sw(kDbase));
  EXPECT_EQ(sw(kDbase).state, 0);
  EXPECT_EQ(databases, std::vector<int>{0});
  EXPECT_EQ(serial.take(), "");
}

TEST_F(SwitchTest, AdbOnlySetsTheFlag) {
  press(sw(kAdb));
  EXPECT_FALSE(switches.auto_database);
  press(sw(kAdb));
  EXPECT_TRUE(switches.auto_database);
  EXPECT_TRUE(databases.empty());
  EXPECT_EQ(serial.take(), "");
}

// The cell's edges count as outside: x 398 and 446 and y 330 and 350 miss, while 399,331 hits. The
// points at x 470 and 493 lie in the state cell, which takes no presses.
TEST_F(SwitchTest, PressesOffTheCaptionCellChangeNothing) {
  // AGC box 398,330-494,350 with its middle line at 446.
  const int points[][2] = {{398, 340}, {446, 340}, {470, 340},
                           {493, 340}, {422, 330}, {422, 350},  // shared with Atten's top edge
                           {397, 340}, {422, 329}};
  for (const auto& p : points) {
    EXPECT_EQ(click_switch(switches, p[0], p[1], surface, targets), -1) << p[0] << "," << p[1];
  }
  for (std::size_t i = 0; i < switches.table.size(); ++i)
    EXPECT_EQ(switches.table[i].state, kSwitchTable[i].state);
  EXPECT_EQ(serial.take(), "");
  // Comes last because this hit advances AGC and sends a command, which would upset the checks
  // above.
  EXPECT_EQ(click_switch(switches, 399, 331, surface, targets), 1);  // just inside
}

// G0 and A0 appear twice: AGC and Atten send them first, then Rem's H1 makes the link re-send its
// remembered settings, A0 through I0.
TEST_F(SwitchTest, ApplySendsInTableOrderAndDbaseFollowsTheHour) {
  apply_switches(switches, 14, surface, targets);
  EXPECT_EQ(serial.take(), "G0A0H1A0B0D4F00113000G0I0");
  EXPECT_EQ(databases, std::vector<int>{14});
  EXPECT_EQ(sw(kDbase).state, 14);
}

TEST_F(SwitchTest, ApplyWithAdbOffKeepsTheDbaseState) {
  press(sw(kAdb));
  switches.table[kDbase].state = 7;
  apply_switches(switches, 14, surface, targets);
  EXPECT_EQ(databases, std::vector<int>{7});
  EXPECT_EQ(sw(kDbase).state, 7);
  EXPECT_FALSE(switches.auto_database);
}

TEST_F(SwitchTest, DrawsCellsAndStatesInTheirColours) {
  draw_switches(surface, switches);
  EXPECT_EQ(surface.pixel(400, 335), 1);   // AGC caption cell
  EXPECT_EQ(surface.pixel(398, 330), 15);  // frame
  EXPECT_EQ(surface.pixel(446, 340), 15);  // middle line
  EXPECT_EQ(surface.pixel(494, 340), 15);  // right edge
  EXPECT_EQ(surface.pixel(480, 340), 0);   // state cell left empty
  // Atten's caption on yellow is red, the others white.
  int red = 0, white_on_blue = 0;
  for (int y = 351; y < 370; ++y)
    for (int x = 399; x < 446; ++x) red += surface.pixel(x, y) == 4;
  for (int y = 331; y < 350; ++y)
    for (int x = 399; x < 446; ++x) white_on_blue += surface.pixel(x, y) == 15;
  EXPECT_GT(red, 0);
  EXPECT_GT(white_on_blue, 0);

  switches.table[kDbase].state = 5;
  // Colour 9 is neither the text's 11 nor the blank's 0, so a single pixel left unwiped makes the
  // count in other nonzero.
  surface.set_colour(9);
  surface.fill_rect(447, 391, 493, 409);  // something for the state blank to wipe
  apply_switches(switches, 3, surface, targets);
  int cyan = 0, other = 0;
  for (int y = 391; y < 410; ++y)
    for (int x = 447; x < 494; ++x) {
      const int c = surface.pixel(x, y);
      cyan += c == 11;
      other += c != 11 && c != 0;
    }
  EXPECT_GT(cyan, 0);
  EXPECT_EQ(other, 0);
}

TEST(SwitchPreset, MatchingCommandSelectsItsState) {
  struct Case {
    const char* line;
    int agc;
  };
  const Case cases[] = {{"G2", 0}, {"G0", 1}, {"G1", 2}, {"Gxx", 1}, {"G", 1}};
  for (const Case& c : cases) {
    Switches switches;
    preset_agc_state(switches, c.line);
    EXPECT_EQ(switches.table[kAgc].state, c.agc) << c.line;
  }
  // One object serves both lines, so the unknown A7 must keep the 1 set by A1 instead of falling
  // back to Atten's initial 0.
  Switches switches;
  preset_attenuator_state(switches, "A1");
  EXPECT_EQ(switches.table[kAtten].state, 1);
  preset_attenuator_state(switches, "A7");
  EXPECT_EQ(switches.table[kAtten].state, 1);
}

}  // namespace
}  // namespace meridan
