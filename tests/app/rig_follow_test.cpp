// The display following the receiver's reports against a frequency the user typed and the
// pass has not sent yet.
#include "app/rig_follow.h"

#include <gtest/gtest.h>

#include <vector>

namespace meridan {
namespace {

struct NoMessages final : MessageSink {
  void show(const Message&) override {}
};

TEST(RigFollowTest, ATypedFrequencyWaitingForThePassWinsOverAReportedOne) {
  Chart chart;
  TuningState tuning;
  CommandMemory memory;
  ButtonGroup modes = mode_group();
  ButtonGroup bandwidths = bandwidth_group();
  Switches switches;
  Surface surface;
  NoMessages messages;
  long passband_hz = 0;
  FollowTargets targets{chart,    tuning,  memory,   modes,      bandwidths,
                        switches, surface, messages, passband_hz};
  ReceiverReport reading;
  reading.kind = ReceiverReport::Kind::frequency;
  reading.hz = 9'410'000;

  // Typed 7100 kHz, waiting for the pass to send it: the rig's older reading does not replace it.
  tuning.pending = true;
  tuning.dial_khz = tuning.current_khz = 7100.0;
  memory.f = "F00710000";
  follow_receiver({reading}, targets);
  EXPECT_EQ(memory.f, "F00710000");
  EXPECT_DOUBLE_EQ(tuning.current_khz, 7100.0);
  EXPECT_TRUE(tuning.pending);

  // Once it has been sent, the reading is followed.
  tuning.pending = false;
  follow_receiver({reading}, targets);
  EXPECT_EQ(memory.f, "F00941000");
  EXPECT_DOUBLE_EQ(tuning.current_khz, 9410.0);
}

}  // namespace
}  // namespace meridan
