// The SDL pointer driver: mouse events into button state, press counts and position.
#include "desktop/sdl_pointer.h"

#include <algorithm>
#include <iterator>

#include "screen/surface.h"

namespace meridan {

namespace {

// The driver's button numbers: 0 left, 1 right; SDL's other buttons (-1) play no part.
int button_number(std::uint8_t sdl_button) {
  if (sdl_button == SDL_BUTTON_LEFT) return 0;
  if (sdl_button == SDL_BUTTON_RIGHT) return 1;
  return -1;
}

}  // namespace

int SdlPointer::reset() {
  buttons_.clear();
  return 2;
}

PointerStatus SdlPointer::status() {
  return buttons_.sample();
}

PressReport SdlPointer::press(int button) {
  return buttons_.take_presses(button);
}

void SdlPointer::move(int x, int y) {
  cursor_.x = std::clamp(x, 0, kScreenWidth - 1);
  cursor_.y = std::clamp(y, 0, kScreenHeight - 1);
  buttons_.move(cursor_.x, cursor_.y);
}

void SdlPointer::move_to_window_point(int x, int y) {
  const SDL_Point at = window_.screen_point(x, y);
  move(at.x, at.y);
}

void SdlPointer::set_position(int x, int y) {
  // The new position holds at once; the motion event the warp causes only repeats it.
  move(x, y);
  buttons_.place(cursor_.x, cursor_.y);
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
    case SDL_MOUSEBUTTONDOWN:
      move_to_window_point(event.button.x, event.button.y);
      buttons_.press(button_number(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      // The place of the release is a move with the button still down: the pass is to see it.
      move_to_window_point(event.button.x, event.button.y);
      buttons_.release(button_number(event.button.button));
      break;
    default:
      break;
  }
}

bool SdlPointer::release_held() {
  return buttons_.settle();
}

}  // namespace meridan
