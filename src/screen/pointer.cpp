// The pointer layer: forwards to the driver when one is present.
#include "screen/pointer.h"

namespace meridan {

// Hands the driver's results back through out-parameters, with 0 for success, asking for the
// driver's presence anew on every call.
int Pointer::reset(int& buttons) {
  if (!driver_.present()) return 1;
  buttons = driver_.reset();
  // The sense flips here: a driver answer of 0 becomes status 1, and by then buttons already holds
  // that 0.
  return buttons == 0 ? 1 : 0;
}

int Pointer::show() {
  if (!driver_.present()) return 1;
  driver_.show();
  return 0;
}

int Pointer::get_status(std::uint16_t& buttons, int& x, int& y) {
  if (!driver_.present()) return 1;
  const PointerStatus s = driver_.status();
  buttons = s.buttons;
  x = s.x;
  y = s.y;
  return 0;
}

int Pointer::set_position(int x, int y) {
  if (!driver_.present()) return 1;
  driver_.set_position(x, y);
  return 0;
}

int Pointer::get_press(int button, std::uint16_t& buttons, int& count, int& x, int& y) {
  if (!driver_.present()) return 1;
  // One report fills all four out-values, so count and position belong to the same press query.
  const PressReport r = driver_.press(button);
  buttons = r.buttons;
  count = r.count;
  x = r.x;
  y = r.y;
  return 0;
}

int Pointer::set_shape(int hot_x, int hot_y, const std::uint16_t (&masks)[2 * kCursorSize]) {
  if (!driver_.present()) return 1;
  driver_.set_shape(hot_x, hot_y, masks);
  return 0;
}

}  // namespace meridan
