// The pointer as the passes see it: where it is, which buttons are down, the presses since
// each button was last asked about, and the latch that keeps a button down for a pass that
// has not seen it yet. A release waits behind a press no sample has seen (or a tap between two
// passes would tune nothing), and behind a move made with the button down that no sample has
// seen (or a fast drag, whose last move and release come in one batch, would end one step
// short of where the button came up). The pass that sees a release held behind a move sees the
// pointer where the button came up; every other sample sees the pointer where it is.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace meridan {

class TapLatch {
 public:
  // The user moved the pointer to (x, y).
  void move(int x, int y);
  // The program put the pointer at (x, y): the next sample reports it, and it is no move of
  // the user's for a pass to see.
  void place(int x, int y);
  // Button 0 (left) or 1 (right) goes down where the pointer is; other numbers are ignored.
  void press(int button);
  // The button comes up, at once or, when no sample has seen it down where the pointer is now,
  // after the next sample.
  void release(int button);
  // What a pass samples: the button state word (bit 0 left, bit 1 right) and the position,
  // which is where the first release held behind a move happened while one waits. Every press
  // and move so far is then seen.
  PointerStatus sample();
  // Lets go the releases that waited for the sample that has now been taken. True when there
  // were any.
  bool settle();
  // The presses of the button since its last report, with the place of the last one; the count
  // starts again from 0. No presses for a number other than 0 or 1.
  PressReport take_presses(int button);
  // The button state word as it stands.
  std::uint16_t buttons() const;
  int x() const { return x_; }
  int y() const { return y_; }
  // Every button up, nothing pressed or waiting; the pointer stays where it is.
  void clear();

 private:
  struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
  };
  struct Button {
    bool down = false;
    Point down_at;                 // where it was pressed or, since, last sampled down
    bool unsampled_press = false;  // pressed since the last sample
    bool held_release = false;     // released, but no sample has seen it down there yet
    bool awaiting_sample = false;  // held, and no sample taken since
    int count = 0;
    int x = 0;
    int y = 0;
  };
  bool any_held() const;

  Button buttons_[2];
  int x_ = 0;
  int y_ = 0;
  std::optional<Point> released_;  // where the first release held behind a move happened
};

}  // namespace meridan
