// The pointer buttons the passes see: a tap that presses and releases between two samples
// shows the button down to exactly one of them, and so does a drag whose last move and release
// come between two samples, at the place of the release; in the window as on the headless
// platform.
#include "platform/tap_latch.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"

namespace meridan {
namespace {

// Runs `events` on a latch: l/r press the left/right button, L/R release it, m moves the
// pointer one pixel to the right, p puts it (as the program does) one pixel to the left, s
// samples (the state word is written down as a digit), t settles (written down as '+' when it
// let a release go).
std::string run(const char* events) {
  TapLatch latch;
  std::string seen;
  for (const char* e = events; *e != '\0'; ++e) {
    switch (*e) {
      case 'l':
      case 'r':
        latch.press(*e == 'l' ? 0 : 1);
        break;
      case 'm':
        latch.move(latch.x() + 1, 0);
        break;
      case 'p':
        latch.place(latch.x() - 1, 0);
        break;
      case 'L':
      case 'R':
        latch.release(*e == 'L' ? 0 : 1);
        break;
      case 's':
        seen += static_cast<char>('0' + latch.sample().buttons);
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
      {"a drag's last move and release in one batch", "lstmLtsts", "11+0"},
      {"a held drag release waits for the sample, not for the settle", "lsmLttsts", "11+0"},
      {"a release where the sample saw the button comes at once", "lsmsLts", "110"},
      {"moved away and back: the sample saw the button down there", "lsmpLts", "10"},
      {"the program's own placing is no move of the user's", "lstpLts", "10"},
      {"a right drag latches as the left does", "rsmRtsts", "22+0"},
  };
  for (const auto& c : kCases) EXPECT_EQ(run(c.events), c.seen) << c.what;
}

// The sample that sees a release held behind a move sees the pointer where the button came up,
// even when it moved on since; the one after it where the pointer is.
TEST(TapLatch, TheSampleOfAHeldReleaseIsWhereTheButtonCameUp) {
  TapLatch latch;
  latch.move(100, 50);
  latch.press(0);
  EXPECT_EQ(latch.sample().x, 100);
  latch.move(140, 50);
  latch.move(150, 60);
  latch.release(0);
  latch.move(300, 70);
  PointerStatus seen = latch.sample();
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.x, 150);
  EXPECT_EQ(seen.y, 60);
  EXPECT_TRUE(latch.settle());
  seen = latch.sample();
  EXPECT_EQ(seen.buttons, 0);
  EXPECT_EQ(seen.x, 300);
  EXPECT_EQ(seen.y, 70);

  // A tap, and a move on before the pass: the pass sees the pointer where it is, as the arrow
  // buttons want it.
  latch.move(20, 30);
  latch.press(0);
  latch.release(0);
  latch.move(25, 35);
  seen = latch.sample();
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.x, 25);
  EXPECT_EQ(seen.y, 35);

  // Pressed again before the pass: down where the pointer is now.
  latch.settle();
  latch.move(40, 30);
  latch.press(0);
  latch.move(45, 30);
  latch.release(0);
  latch.press(0);
  latch.move(50, 30);
  seen = latch.sample();
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.x, 50);
}

TEST(TapLatch, PressesAreCountedUntilReportedWithThePlaceOfTheLast) {
  TapLatch latch;
  latch.move(10, 20);
  latch.press(1);
  latch.release(1);
  latch.move(30, 40);
  latch.press(1);
  const PressReport first = latch.take_presses(1);
  EXPECT_EQ(first.count, 2);
  EXPECT_EQ(first.x, 30);
  EXPECT_EQ(first.y, 40);
  EXPECT_EQ(first.buttons, 2);
  EXPECT_EQ(latch.take_presses(1).count, 0);
  EXPECT_EQ(latch.take_presses(0).count, 0);

  // Numbers other than 0 and 1 are no button at all.
  latch.press(2);
  latch.press(-1);
  EXPECT_EQ(latch.take_presses(2).count, 0);
  EXPECT_EQ(latch.sample().buttons, 2);
}

TEST(TapLatch, TheHeadlessPlatformLetsAHeldReleaseGoRightAfterTheSample) {
  HeadlessPlatform headless;
  headless.move(100, 200);
  headless.press_button(0);
  headless.release_button(0);
  EXPECT_EQ(headless.status().buttons, 1);
  EXPECT_EQ(headless.press(0).buttons, 0);
  EXPECT_EQ(headless.status().buttons, 0);

  // A drag's last move and its release before one sample.
  headless.press_button(0);
  EXPECT_EQ(headless.status().buttons, 1);
  headless.move(110, 200);
  headless.release_button(0);
  const PointerStatus seen = headless.status();
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.x, 110);
  EXPECT_EQ(headless.status().buttons, 0);
}

}  // namespace
}  // namespace meridan
