// The clock: the shifted Time field, and the database change at a new shifted hour.
#include "panel/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "screen/message_line.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::RecordingSerial;

std::string time_field(const Surface& surface) {
  std::string text;
  for (int col = 44; col < 44 + 14; ++col) text += surface.text_cell(19, col);
  return text;
}

class ClockTest : public ::testing::Test {
 protected:
  void tick(const TimeOfDay& now, int shift, bool initial = false) {
    update_clock(clock, now, shift, PassContext{initial}, surface, switches, targets);
  }

  Surface surface;
  RecordingSerial serial;
  MessageLine messages{surface};
  Link link{serial, messages};
  std::vector<int> databases;
  SwitchTargets targets{link, [this](int n) { databases.push_back(n); }};
  Switches switches;
  ClockState clock;
};

TEST_F(ClockTest, ShowsTheShiftedTime) {
  struct Case {
    TimeOfDay now;
    int shift;
    const char* shown;
    int hour;
  };
  const Case cases[] = {
      {{21, 10, 7}, 5, "Time: 02:10:07", 2},  {{1, 59, 59}, -3, "Time: 22:59:59", 22},
      {{9, 5, 3}, 0, "Time: 09:05:03", 9},    {{0, 0, 0}, 23, "Time: 23:00:00", 23},
      {{23, 0, 0}, -23, "Time: 00:00:00", 0}, {{0, 0, 0}, 30, "Time: 06:00:00", 6},
      {{1, 0, 0}, -30, "Time: 19:00:00", 19}, {{12, 0, 0}, 48, "Time: 12:00:00", 12},
  };
  for (const Case& c : cases) {
    Surface fresh;
    ClockState state;
    update_clock(state, c.now, c.shift, PassContext{true}, fresh, switches, targets);
    EXPECT_EQ(time_field(fresh), c.shown) << c.shift;
    EXPECT_EQ(state.shifted_hour, c.hour);
  }
  EXPECT_EQ(shift_hour(5, INT_MIN), 21);  // no overflow on an absurd shift
}

TEST_F(ClockTest, SameSecondRedrawsNothing) {
  tick({10, 0, 0}, 0, true);
  const auto before = surface.generation();
  tick({10, 0, 0}, 0);
  EXPECT_EQ(surface.generation(), before);
  EXPECT_TRUE(databases.empty());
}

TEST_F(ClockTest, NewHourReappliesSwitchesOncePerHour) {
  tick({13, 59, 58}, 0, true);  // the first pass applies the switches itself
  EXPECT_TRUE(databases.empty());
  EXPECT_EQ(serial.take(), "");

  // No hour has been acted on yet: the first change after the first pass applies them.
  tick({13, 59, 59}, 0);
  EXPECT_EQ(databases, std::vector<int>{13});
  EXPECT_EQ(serial.take(), "G0A0H1A0B0D4F00113000G0I0");

  tick({14, 0, 0}, 0);
  EXPECT_EQ(databases, (std::vector<int>{13, 14}));
  EXPECT_EQ(switches.table[kDbase].state, 14);
  serial.take();
  tick({14, 0, 1}, 0);
  EXPECT_EQ(databases.size(), 2u);
  EXPECT_EQ(serial.take(), "");
}

TEST_F(ClockTest, AdbOffLeavesTheDatabaseAlone) {
  switches.auto_database = false;
  switches.table[kDbase].state = 5;
  tick({13, 0, 0}, 0, true);
  tick({14, 0, 0}, 0);
  EXPECT_TRUE(databases.empty());
  EXPECT_EQ(switches.table[kDbase].state, 5);
  // Turning it on again acts at the next change of the time string.
  switches.auto_database = true;
  tick({14, 0, 1}, 0);
  EXPECT_EQ(databases, std::vector<int>{14});
}

}  // namespace
}  // namespace meridan
