// The pointer's position, button state, press counts and tap latch.
#include "platform/tap_latch.h"

namespace meridan {

namespace {

bool known(int button) {
  return button == 0 || button == 1;
}

}  // namespace

void TapLatch::move(int x, int y) {
  x_ = x;
  y_ = y;
}

void TapLatch::place(int x, int y) {
  move(x, y);
  for (Button& button : buttons_) {
    if (button.down) button.down_at = Point{x, y};
  }
  released_.reset();
}

void TapLatch::press(int button) {
  if (!known(button)) return;
  Button& b = buttons_[button];
  b.down = true;
  b.unsampled_press = true;
  b.held_release = false;
  b.awaiting_sample = false;
  ++b.count;
  b.x = x_;
  b.y = y_;
  b.down_at = Point{x_, y_};
  // The button is down again: the pass is to see it where it is, not where it came up.
  if (!any_held()) released_.reset();
}

void TapLatch::release(int button) {
  if (!known(button)) return;
  Button& b = buttons_[button];
  if (!b.down) return;
  const bool moved = !(b.down_at == Point{x_, y_});
  // A sample that saw the button down where it comes up has seen all there is to see.
  if (!b.unsampled_press && !moved) {
    b.down = false;
    return;
  }
  b.held_release = true;
  b.awaiting_sample = true;
  if (moved && !released_) released_ = Point{x_, y_};
}

PointerStatus TapLatch::sample() {
  for (Button& button : buttons_) {
    button.unsampled_press = false;
    button.awaiting_sample = false;
  }
  const Point seen = released_.value_or(Point{x_, y_});
  released_.reset();
  for (Button& button : buttons_) {
    if (button.down) button.down_at = seen;
  }
  return PointerStatus{buttons(), seen.x, seen.y};
}

bool TapLatch::settle() {
  bool any = false;
  for (Button& button : buttons_) {
    if (button.held_release && !button.awaiting_sample) {
      button.down = false;
      button.held_release = false;
      any = true;
    }
  }
  return any;
}

PressReport TapLatch::take_presses(int button) {
  if (!known(button)) return PressReport{buttons(), 0, 0, 0};
  Button& b = buttons_[button];
  const PressReport report{buttons(), b.count, b.x, b.y};
  b.count = 0;
  return report;
}

std::uint16_t TapLatch::buttons() const {
  std::uint16_t state = 0;
  if (buttons_[0].down) state |= 1;
  if (buttons_[1].down) state |= 2;
  return state;
}

bool TapLatch::any_held() const {
  return buttons_[0].held_release || buttons_[1].held_release;
}

void TapLatch::clear() {
  for (Button& button : buttons_) button = Button{};
  released_.reset();
}

}  // namespace meridan
