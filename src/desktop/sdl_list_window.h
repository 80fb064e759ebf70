// The station list's window on the desktop: a second SDL window, "MERIDAN — On the air", shown
// as the screen's window is (whole scale, changed rectangles only), with the presses and keys
// made in it kept for the program and away from the screen's pointer and keyboard.
#pragma once

#include <SDL.h>

#include <deque>

#include "desktop/cursor_image.h"
#include "desktop/sdl_window.h"
#include "platform/platform.h"

namespace meridan {

class SdlListWindow final : public SecondWindow {
 public:
  SdlListWindow() = default;
  SdlListWindow(const SdlListWindow&) = delete;
  SdlListWindow& operator=(const SdlListWindow&) = delete;

  bool open_window(const WindowPlace& place) override;
  void close_window() override;
  bool window_open() const override { return window_.is_open(); }
  void present_window(const Surface& surface) override { window_.present(surface); }
  WindowPlace window_place() const override;
  std::optional<WindowPress> take_window_press() override;
  std::optional<KeyPress> take_window_key() override;
  bool take_window_closed() override;

  // Takes an event meant for this window (true), or leaves it for the screen's (false).
  bool take_event(const SDL_Event& event);

 private:
  CursorImage no_cursor_;  // the system's pointer shows over the list
  SdlWindow window_{no_cursor_, "MERIDAN \xE2\x80\x94 On the air"};
  WindowPlace last_place_;
  std::deque<WindowPress> presses_;
  std::deque<KeyPress> keys_;
  bool closed_ = false;
};

}  // namespace meridan
