// The two pointer buttons as the passes see them: which are down, the presses since each
// button was last asked about, and the latch that keeps a quick tap visible. A release that
// comes behind a press before a pass has sampled the pointer waits until the sample has seen
// the press, so a tap that presses and releases between two passes still shows the button down
// to one pass (or a tap on the bar would tune nothing).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace meridan {

class TapLatch {
 public:
  // Button 0 (left) or 1 (right) goes down at (x, y); other numbers are ignored.
  void press(int button, int x, int y);
  // The button comes up, at once or, when its press has not been sampled yet, after the sample.
  void release(int button);
  // The button state word a pass samples (bit 0 left, bit 1 right); every press so far is then
  // seen.
  std::uint16_t sample();
  // Lets go the releases that waited behind a press the sample has now seen. True when there
  // were any.
  bool settle();
  // The presses of the button since its last report, with the place of the last one; the count
  // starts again from 0. No presses for a number other than 0 or 1.
  PressReport take_presses(int button);
  // The button state word as it stands.
  std::uint16_t buttons() const;
  // Every button up, nothing pressed or waiting.
  void clear();

 private:
  struct Button {
    bool down = false;
    bool unsampled_press = false;  // pressed since the last sample
    bool held_release = false;     // released, but the press has not been sampled yet
    int count = 0;
    int x = 0;
    int y = 0;
  };

  Button buttons_[2];
};

}  // namespace meridan
