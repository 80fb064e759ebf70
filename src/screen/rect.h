// A rectangle of screen pixels by its inclusive corners, as every control on the screen is
// described: drawn with its border, hit only strictly inside it.
#pragma once

namespace meridan {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // inclusive
  int bottom = 0;  // inclusive

  // A press on the border belongs to no control: only points strictly inside count.
  constexpr bool strictly_contains(int x, int y) const {
    return left < x && x < right && top < y && y < bottom;
  }
  // True when some point is strictly inside both: two controls that would share a press.
  constexpr bool insides_overlap(const Rect& other) const {
    return left + 1 < other.right && other.left + 1 < right && top + 1 < other.bottom &&
           other.top + 1 < bottom;
  }
  // The middle pixel, rounded towards the top left corner; where captions are centred.
  constexpr int centre_x() const { return left + (right - left) / 2; }
  constexpr int centre_y() const { return top + (bottom - top) / 2; }
  constexpr int width() const { return right - left; }
  // The same rectangle moved in by d pixels on every side (out for negative d).
  constexpr Rect inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }

  bool operator==(const Rect&) const = default;
};

}  // namespace meridan
