// The pointer buttons the passes see: a tap that presses and releases between two samples
// shows the button down to exactly one of them, in the window as on the headless platform.
#include "platform/tap_latch.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace meridan {
namespace {

// Runs `events` on a latch: l/r press the left/right button, L/R release it, s samples (the
// state word is written down as a digit), t settles (written down as '+' when it let a release
// go).
std::string run(const char* events) {
  TapLatch latch;
  std::string seen;
  for (const char* e = events; *e != '\0'; ++e) {
    switch (*e) {
      case 'l':
      case 'r':
        latch.press(*e == 'l' ? 0 : 1, 0, 0);
        break;
      case 'L':
      case 'R':
        latch.release(*e == 'L' ? 0 : 1);
        break;
      case 's':
        seen += static_cast<char>('0' + latch.sample());
        break;
      case 't':
        if (latch.settle()) seen += '+';
        break;
    }
  }
  return seen;
}

TEST(TapLatch, ATapShowsTheButtonDownToOneSample) {
  constexpr struct {
    const char* what;
    const char* events;
    const char* seen;
  } kCases[] = {
      {"a tap between two passes", "lLtsts", "1+0"},
      {"a release after the sample comes at once", "lsLtst", "10"},
      {"a held release waits for the sample, not for the settle", "lLts", "1"},
      {"a second press takes back the held release", "lLlstst", "11"},
      {"a press after the sample keeps the button down", "lLslts", "11"},
      {"the two buttons latch apart", "lsrRLsts", "12+0"},
      {"a release of a button that is up changes nothing", "Lsts", "00"},
  };
  for (const auto& c : kCases) EXPECT_EQ(run(c.events), c.seen) << c.what;
}

TEST(TapLatch, PressesAreCountedUntilReportedWithThePlaceOfTheLast) {
  TapLatch latch;
  latch.press(1, 10, 20);
  latch.release(1);
  latch.press(1, 30, 40);
  const PressReport first = latch.take_presses(1);
  EXPECT_EQ(first.count, 2);
  EXPECT_EQ(first.x, 30);
  EXPECT_EQ(first.y, 40);
  EXPECT_EQ(first.buttons, 2);
  EXPECT_EQ(latch.take_presses(1).count, 0);
  EXPECT_EQ(latch.take_presses(0).count, 0);

  // Numbers other than 0 and 1 are no button at all.
  latch.press(2, 5, 5);
  latch.press(-1, 5, 5);
  EXPECT_EQ(latch.take_presses(2).count, 0);
  EXPECT_EQ(latch.sample(), 2);
}

TEST(TapLatch, TheHeadlessPlatformLetsAHeldReleaseGoRightAfterTheSample) {
  HeadlessPlatform headless;
  headless.move(100, 200);
  headless.press_button(0);
  headless.release_button(0);
  EXPECT_EQ(headless.status().buttons, 1);
  EXPECT_EQ(headless.press(0).buttons, 0);
  EXPECT_EQ(headless.status().buttons, 0);
}

}  // namespace
}  // namespace meridan
