// Recording fakes of the pointer driver and the serial device for the panel tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace meridan::testing {

class RecordingPointerDriver : public PointerDriver {
 public:
  bool present() const override { return true; }
  int reset() override { return 2; }
  void show() override {}
  PointerStatus status() override { return {0, x_, y_}; }
  PressReport press(int) override { return {}; }
  void set_position(int x, int y) override {
    x_ = x;
    y_ = y;
    moves.emplace_back(x, y);
  }
  void set_shape(int, int, const std::uint16_t (&)[32]) override {}

  std::vector<std::pair<int, int>> moves;

 private:
  int x_ = 0;
  int y_ = 0;
};

class RecordingSerial : public SerialDevice {
 public:
  SerialOpenResult open(int, long) override { return {}; }
  SerialWriteStatus write(std::string_view bytes) override {
    sent += bytes;
    return SerialWriteStatus::sent;
  }
  // What was sent since the last call.
  std::string take() { return std::exchange(sent, {}); }

  std::string sent;
};

}  // namespace meridan::testing
