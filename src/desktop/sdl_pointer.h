// The pointer driver over SDL's mouse events: position in screen pixels, two buttons, press
// counts with the place of the last press, moving the pointer, and the cursor image.
#pragma once

#include <SDL.h>

#include "desktop/cursor_image.h"
#include "desktop/sdl_window.h"
#include "platform/platform.h"
#include "platform/tap_latch.h"

namespace meridan {

class SdlPointer final : public PointerDriver {
 public:
  SdlPointer(SdlWindow& window, CursorImage& cursor) : window_(window), cursor_(cursor) {}

  bool present() const override { return true; }
  int reset() override;
  void show() override { cursor_.visible = true; }
  PointerStatus status() override;
  PressReport press(int button) override;
  void set_position(int x, int y) override;
  void set_shape(int hot_x, int hot_y, const std::uint16_t (&masks)[32]) override;

  // Takes a mouse event (positions in the window, turned into screen pixels); ignores every
  // other event.
  void handle(const SDL_Event& event);
  // Lets go the releases that waited behind a press or a move, once a pass has sampled the
  // button down there. True when there were any, so the next pass must see them.
  bool release_held();

 private:
  void move(int x, int y);
  void move_to_window_point(int x, int y);

  SdlWindow& window_;
  CursorImage& cursor_;
  // Sampled by status(); the releases held behind a tap or a drag are let go between passes.
  // The position it holds is the one the passes see; cursor_ is where the image is drawn.
  TapLatch buttons_;
};

}  // namespace meridan
