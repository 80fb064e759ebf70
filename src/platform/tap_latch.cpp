// The pointer buttons' state, press counts and tap latch.
#include "platform/tap_latch.h"

namespace meridan {

namespace {

bool known(int button) {
  return button == 0 || button == 1;
}

}  // namespace

void TapLatch::press(int button, int x, int y) {
  if (!known(button)) return;
  Button& b = buttons_[button];
  b.down = true;
  b.unsampled_press = true;
  b.held_release = false;
  ++b.count;
  b.x = x;
  b.y = y;
}

void TapLatch::release(int button) {
  if (!known(button)) return;
  Button& b = buttons_[button];
  if (b.unsampled_press) {
    b.held_release = true;
  } else {
    b.down = false;
  }
}

std::uint16_t TapLatch::sample() {
  for (Button& button : buttons_) button.unsampled_press = false;
  return buttons();
}

bool TapLatch::settle() {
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

void TapLatch::clear() {
  for (Button& button : buttons_) button = Button{};
}

}  // namespace meridan
