// Test doubles for the dial tests: a serial device that records every byte written.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace meridan::testing {

class RecordingSerial : public SerialDevice {
 public:
  SerialOpenResult open(int, long) override { return {}; }
  SerialWriteStatus write(std::string_view bytes) override {
    sent += bytes;
    return SerialWriteStatus::sent;
  }
  // Everything written since the last call.
  std::string take() {
    std::string out;
    out.swap(sent);
    return out;
  }
  std::string sent;
};

}  // namespace meridan::testing

#include <vector>

#include "screen/surface.h"

namespace meridan::testing {

// A pointer driver that only records where it was moved.
class RecordingPointer : public PointerDriver {
 public:
  bool present() const override { return true; }
  int reset() override { return 2; }
  void show() override {}
  PointerStatus status() override { return {0, x, y}; }
  PressReport press(int) override { return {}; }
  void set_position(int nx, int ny) override {
    x = nx;
    y = ny;
    moves.push_back({nx, ny});
  }
  void set_shape(int, int, const std::uint16_t (&)[32]) override {}

  struct Move {
    int x, y;
    bool operator==(const Move&) const = default;
  };
  std::vector<Move> moves;
  int x = 0;
  int y = 0;
};

// Pixels of the colour in the rectangle, corners included.
inline int count_colour(const Surface& s, int colour, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.pixel(x, y) == colour) ++n;
  return n;
}

// True when both surfaces agree on every pixel of the rectangle.
inline bool same_pixels(const Surface& a, const Surface& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

}  // namespace meridan::testing
