// The channel file with two writers at once, as two windows in one working folder are: every
// channel either of them stored is in the file afterwards.
#include "rig/channel_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/scratch_directory.h"

namespace meridan {
namespace {

class ChannelFileTest : public testing::ScratchDirectory {};

TEST_F(ChannelFileTest, TwoWritersStoringAtOnceLoseNoChannel) {
  // Each writer has a file of its own, as another program would: channels 0..99 and 100..199.
  const auto writer = [](int first) {
    ChannelFile file{std::string(kChannelFile)};
    for (int n = first; n < first + 100; ++n) {
      EXPECT_TRUE(file.store(n, "F00" + std::to_string(100000 + n) + " D2 B1"));
    }
  };
  std::thread one(writer, 0);
  std::thread two(writer, 100);
  one.join();
  two.join();
  const ChannelFile file{std::string(kChannelFile)};
  int missing = 0;
  for (int n = 0; n < kChannelCount; ++n) {
    const std::optional<std::string> stored = file.recall(n);
    if (stored != "F00" + std::to_string(100000 + n) + " D2 B1") ++missing;
  }
  EXPECT_EQ(missing, 0);
}

// Hand-made lines as long as a line is read, their number written short: storing other
// channels rewrites each as it was read, never a character shorter each time (blanks where
// the commands are cut included).
TEST_F(ChannelFileTest, ALongChannelSurvivesTheStoresOfOthers) {
  for (const std::string& commands :
       {"F00710000 D2 " + std::string(300, 'y') + "B1" + std::string(300, 'x'),
        "F00710000 D2 " + std::string(222, 'y') + std::string(10, ' ') + "B1"}) {
    testing::write_file(std::string(kChannelFile), "7 " + commands + "\n");
    ChannelFile file{std::string(kChannelFile)};
    const std::optional<std::string> first = file.recall(7);
    ASSERT_TRUE(first);
    for (int n = 0; n < 3; ++n) {
      ASSERT_EQ(file.store(8 + n, "F00113000 D4"), ReplaceStatus::written);
    }
    EXPECT_EQ(file.recall(7), first);
  }
}

}  // namespace
}  // namespace meridan
