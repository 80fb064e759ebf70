// The window's pointer driver: mouse events into the button state the passes sample, with
// the tap latch between them. Needs no display: the events are made here, not by SDL.
#include "desktop/sdl_pointer.h"

#include <gtest/gtest.h>

#include "desktop/cursor_image.h"
#include "desktop/sdl_window.h"

namespace meridan {
namespace {

SDL_Event button_event(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

class SdlPointerTest : public ::testing::Test {
 protected:
  void tap(Uint8 button, int x, int y) {
    pointer.handle(button_event(SDL_MOUSEBUTTONDOWN, button, x, y));
    pointer.handle(button_event(SDL_MOUSEBUTTONUP, button, x, y));
  }

  CursorImage cursor;
  SdlWindow window{cursor};  // never opened: window positions are screen pixels
  SdlPointer pointer{window, cursor};
};

TEST_F(SdlPointerTest, ATapBetweenPassesIsSeenDownByOnePassThenLetGo) {
  tap(SDL_BUTTON_LEFT, 30, 40);
  const PointerStatus sampled = pointer.status();
  EXPECT_EQ(sampled.buttons, 1);
  EXPECT_EQ(sampled.x, 30);
  EXPECT_EQ(sampled.y, 40);
  const PressReport press = pointer.press(0);
  EXPECT_EQ(press.count, 1);
  EXPECT_EQ(press.x, 30);
  EXPECT_EQ(press.y, 40);
  // Between the passes: the release is let go, and the next pass must come to see it.
  EXPECT_TRUE(pointer.release_held());
  EXPECT_EQ(pointer.status().buttons, 0);
  EXPECT_FALSE(pointer.release_held());
}

TEST_F(SdlPointerTest, OnlyTheLeftAndRightButtonsCount) {
  tap(SDL_BUTTON_MIDDLE, 30, 40);
  tap(SDL_BUTTON_RIGHT, 50, 60);
  EXPECT_EQ(pointer.status().buttons, 2);
  EXPECT_EQ(pointer.press(0).count, 0);
  EXPECT_EQ(pointer.press(1).x, 50);
  // The middle button still moved the pointer.
  pointer.handle(button_event(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 70, 80));
  EXPECT_EQ(pointer.status().x, 70);
}

}  // namespace
}  // namespace meridan
