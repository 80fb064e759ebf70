// The port table and the opening of the receiver's serial port: port names, line format and
// the UART divisor, and the messages a user sees when the port cannot be used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace meridan {

// A port's name as the configuration gives it; the port's number follows from its row.
struct PortEntry {
  std::string_view name;
};

// Searched in this order, on the first four characters of the name; ends with an empty row.
constexpr PortEntry kPortTable[] = {
    {"COM1"}, {"com1"}, {"COM2"}, {"com2"}, {"COM3"}, {"com3"}, {"COM4"}, {"com4"}, {""},
};

// Line format the start-up sequence asks for: 8 data bits, 1 stop bit, no parity.
constexpr int kWordLength8 = 3;
constexpr int kOneStopBit = 1;
constexpr int kNoParity = 0;

// The UART's clock over 16: the speed a divisor of 1 gives.
constexpr long kMaxSpeed = 115200;

// The port number 1..4 a name selects, or nothing when no row of the table matches.
std::optional<int> find_port(std::string_view name);

// 1 843 200 / (16 x speed); 0 when the speed cannot be programmed (not above 0, or above
// 115 200, where the divisor would be 0).
long divisor_for(long speed);
// The speed the line really runs at with a divisor (115 200 / divisor).
long speed_for_divisor(long divisor);

// Opens the port named in the configuration at the configured speed, 8N1. On a failure the
// reason is what the user is told (whole lines), and the code keeps how the device refused
// and which device the name was mapped to (no device when the name or speed is refused before
// any is tried); the caller ends the program with status 1.
SerialOpening serial_open(SerialDevice& device, const std::string& port, long baud);

}  // namespace meridan
