// The pointer layer over the platform's pointer driver: with no driver every operation
// returns 1 and leaves its out-values alone, otherwise 0.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace meridan {

constexpr int kParkX = 30;
constexpr int kParkY = 230;
constexpr int kStartX = 50;
constexpr int kStartY = 230;
// The cursor is a kCursorSize x kCursorSize image, one 16-bit word a row.
constexpr int kCursorSize = 16;
constexpr int kCursorHotX = 7;
constexpr int kCursorHotY = 4;

// The cross-hair: kCursorSize words of screen mask, then kCursorSize of cursor mask.
constexpr std::uint16_t kCrossHair[2 * kCursorSize] = {
    0x0001, 0x7C7D, 0x7C7D, 0x7C7D, 0x7C7D, 0x0001, 0x0001, 0x0001, 0x7C7D, 0x7C7D, 0x7C7D,
    0x7C7D, 0x0001, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100,
    0x7FFC, 0x0100, 0x0100, 0x0100, 0x0100, 0x0100, 0x0000, 0x0000, 0x0000, 0x0000};

class Pointer {
 public:
  explicit Pointer(PointerDriver& driver) : driver_(driver) {}

  bool present() const { return driver_.present(); }
  // Returns 1 with no driver or when the driver reports that it is not ready.
  int reset(int& buttons);
  int show();
  int get_status(std::uint16_t& buttons, int& x, int& y);
  int set_position(int x, int y);
  int get_press(int button, std::uint16_t& buttons, int& count, int& x, int& y);
  int set_shape(int hot_x, int hot_y, const std::uint16_t (&masks)[2 * kCursorSize]);

  // Moves the pointer to the park position before a control redraws itself.
  void park() { set_position(kParkX, kParkY); }

 private:
  PointerDriver& driver_;
};

}  // namespace meridan
