// The SDL pointer driver: mouse events into button state, press counts and position.
#include "desktop/sdl_pointer.h"

#include <algorithm>
#include <iterator>

#include "screen/surface.h"

namespace meridan {

namespace {

// The driver's button numbers: 0 left, 1 right; SDL's other buttons play no part.
int button_number(std::uint8_t sdl_button) {
  if (sdl_button == SDL_BUTTON_LEFT) return 0;
  if (sdl_button == SDL_BUTTON_RIGHT) return 1;
  return -1;
}

}  // namespace

int SdlPointer::reset() {
  for (Button& button : buttons_) button = Button{};
  return 2;
}

std::uint16_t SdlPointer::buttons() const {
  std::uint16_t state = 0;
  if (buttons_[0].down) state |= 1;
  if (buttons_[1].down) state |= 2;
  return state;
}

PointerStatus SdlPointer::status() {
  for (Button& button : buttons_) button.unsampled_press = false;
  return PointerStatus{buttons(), cursor_.x, cursor_.y};
}

PressReport SdlPointer::press(int button) {
  if (button < 0 || button > 1) return PressReport{buttons(), 0, 0, 0};
  Button& b = buttons_[button];
  const PressReport report{buttons(), b.count, b.x, b.y};
  b.count = 0;
  return report;
}

void SdlPointer::move(int x, int y) {
  cursor_.x = std::clamp(x, 0, kScreenWidth - 1);
  cursor_.y = std::clamp(y, 0, kScreenHeight - 1);
}

void SdlPointer::move_to_window_point(int x, int y) {
  const SDL_Point at = window_.screen_point(x, y);
  move(at.x, at.y);
}

void SdlPointer::set_position(int x, int y) {
  // The new position holds at once; the motion event the warp causes only repeats it.
  move(x, y);
  window_.warp(cursor_.x, cursor_.y);
}

void SdlPointer::set_shape(int hot_x, int hot_y, const std::uint16_t (&masks)[32]) {
  cursor_.hot_x = hot_x;
  cursor_.hot_y = hot_y;
  std::copy(std::begin(masks), std::end(masks), std::begin(cursor_.masks));
  ++cursor_.shape_version;
}

void SdlPointer::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      move_to_window_point(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      move_to_window_point(event.button.x, event.button.y);
      const int number = button_number(event.button.button);
      if (number < 0) break;
      Button& b = buttons_[number];
      b.down = true;
      b.unsampled_press = true;
      b.held_release = false;
      ++b.count;
      b.x = cursor_.x;
      b.y = cursor_.y;
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      move_to_window_point(event.button.x, event.button.y);
      const int number = button_number(event.button.button);
      if (number < 0) break;
      Button& b = buttons_[number];
      // A tap can press and release within one pass; the pass must still see the button
      // down, or a tap on the bar would tune nothing.
      if (b.unsampled_press) {
        b.held_release = true;
      } else {
        b.down = false;
      }
      break;
    }
    default:
      break;
  }
}

bool SdlPointer::release_held() {
  bool any = false;
  for (Button& button : buttons_) {
    if (button.held_release && !button.unsampled_press) {
      button.down = false;
      button.held_release = false;
      any = true;
    }
  }
  return any;
}

}  // namespace meridan
