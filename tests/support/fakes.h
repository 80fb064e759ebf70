// Test doubles of the platform services shared by the unit tests: a serial device that
// records every write (and can be told to fail or come back), a pointer driver that records
// where it was moved, and pixel counting helpers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "screen/surface.h"

namespace meridan::testing {

class RecordingSerial : public SerialDevice {
 public:
  SerialOpening open(int port_number, long bits_per_second) override {
    opened_port = port_number;
    opened_speed = bits_per_second;
    return open_result;
  }
  SerialWriteStatus write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    if (next_status != SerialWriteStatus::lost) line += bytes;
    const SerialWriteStatus status = next_status;
    if (status == SerialWriteStatus::restored) next_status = SerialWriteStatus::sent;
    return status;
  }
  // Everything that reached the line since the last call.
  std::string take() { return std::exchange(line, {}); }

  SerialOpening open_result = SerialPort{};
  SerialWriteStatus next_status = SerialWriteStatus::sent;
  int opened_port = 0;
  long opened_speed = 0;
  std::vector<std::string> writes;
  std::string line;
};

class RecordingPointerDriver : public PointerDriver {
 public:
  bool present() const override { return true; }
  int reset() override { return 2; }
  void show() override {}
  PointerStatus status() override { return {0, x, y}; }
  PressReport press(int) override { return {}; }
  void set_position(int nx, int ny) override {
    x = nx;
    y = ny;
    moves.emplace_back(nx, ny);
  }
  void set_shape(int, int, const std::uint16_t (&)[32]) override {}

  std::vector<std::pair<int, int>> moves;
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
