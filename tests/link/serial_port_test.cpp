// The port table, the divisor arithmetic, and serial_open's messages.
#include "link/serial_port.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/fakes.h"

namespace meridan {
namespace {

// The name must begin with COM or com and a digit from 1 to 4. What follows the fourth character
// is ignored, so "COM1:" and even "COM12" find port 1, while "COM" is too short and " COM1" is
// shifted by its blank.
TEST(PortTable, FirstFourCharactersCaseSensitive) {
  const struct {
    std::string_view name;
    int port;
  } cases[] = {
      {"COM1", 1},    {"com1", 1}, {"COM2", 2},  {"com2", 2},  {"COM3", 3},
      {"com3", 3},    {"COM4", 4}, {"com4", 4},  {"COM1:", 1}, {"COM12", 1},
      {"com4xyz", 4}, {"Com3", 0}, {"cOM3", 0},  {"", 0},      {"COM", 0},
      {"COM5", 0},    {"COM0", 0}, {" COM1", 0}, {"LPT1", 0},
  };
  // Zero stands for no port here: value_or(0) turns an empty result into the 0 of the table.
  for (const auto& c : cases)
    EXPECT_EQ(find_port(c.name).value_or(0), c.port) << '"' << c.name << '"';
}

// The divisor is 115200 divided by the speed, split into two bytes. For 300 bit/s it is 384, or
// 0x180: low byte 0x80, high byte 0x01. The row for 50 bit/s has a low byte of zero, so mixed-up
// halves would show.
TEST(LineFormat, DivisorBytes) {
  const struct {
    long speed;
    long divisor;
    int low;
    int high;
  } cases[] = {{1200, 96, 0x60, 0x00},  {300, 384, 0x80, 0x01}, {9600, 12, 0x0C, 0x00},
               {115200, 1, 0x01, 0x00}, {38400, 3, 0x03, 0x00}, {50, 2304, 0x00, 0x09}};
  for (const auto& c : cases) {
    const long divisor = divisor_for(c.speed);
    EXPECT_EQ(divisor, c.divisor) << c.speed;
    EXPECT_EQ(divisor & 0xFF, c.low) << c.speed;
    EXPECT_EQ(divisor >> 8, c.high) << c.speed;
  }
}

TEST(LineFormat, SpeedsWithoutDivisor) {
  // A result of 0 means no usable divisor; 115201 is the first speed above the range.
  for (long speed : {0L, -1L, -1200L, 115201L, 230400L}) {
    EXPECT_EQ(divisor_for(speed), 0) << speed;
  }
  // What the divisor really gives, which is what the device is asked for.
  EXPECT_EQ(speed_for_divisor(divisor_for(1000)), 1001);
  EXPECT_EQ(speed_for_divisor(divisor_for(9600)), 9600);
}

// One call of serial_open: what the settings ask for, how the fake device answers, and the result
// with its exact text. Rows with a bad name or speed leave refusal empty, so the device would open
// and the failure has to come from serial_open itself.
struct OpenCase {
  std::string port;
  long baud;
  std::optional<SerialOpenFailure> refusal;  // how the device refuses; nothing: it opens
  std::string device_output;                 // what the device reports about itself
  bool opened;
  std::string expected_output;
};

TEST(SerialOpen, MessagesAndResults) {
  const OpenCase cases[] = {
      {"COM1", 1200, std::nullopt, "", true, ""},
      {"Com3", 1200, std::nullopt, "", false,
       "Com3 is an invalid port name.\nPlease check your MERIDAN.INI file.\n"},
      {"", 1200, std::nullopt, "", false,
       " is an invalid port name.\nPlease check your MERIDAN.INI file.\n"},
      {"COM1", 0, std::nullopt, "", false,
       "0 is not a speed the serial port can use (baud= must be 1 to 115200).\n"
       "Please check your MERIDAN.INI file.\n"},
      {"COM2", 230400, std::nullopt, "", false,
       "230400 is not a speed the serial port can use (baud= must be 1 to 115200).\n"
       "Please check your MERIDAN.INI file.\n"},
      {"COM2", 9600, SerialOpenFailure::not_found, "No such file or directory", false,
       "Serial port COM2 (/dev/ttyS1) does not exist: No such file or directory.\n"
       "Connect the receiver's serial adapter, or link COM2 in this directory to its device "
       "(ln -s /dev/ttyUSB0 COM2).\n"},
      {"COM1", 1200, SerialOpenFailure::permission_denied, "Permission denied", false,
       "No permission to use serial port COM1 (/dev/ttyS1): Permission denied.\n"
       "The user must be in the group that owns the device (e.g. dialout).\n"},
      {"com1", 1200, SerialOpenFailure::busy, "", false,
       "Serial port com1 (/dev/ttyS1) is busy: another program is using it.\n"},
      {"COM1", 1200, SerialOpenFailure::failed, "Input/output error", false,
       "Cannot open serial port COM1 (/dev/ttyS1): Input/output error.\n"},
  };
  for (const OpenCase& c : cases) {
    testing::RecordingSerial device;
    // The answer is set before the call. Every refusal carries /dev/ttyS1, whatever the port, so
    // the path in the message must be the one the device reported.
    if (c.refusal) {
      device.open_result =
          SerialOpening::refused(c.device_output, SerialRefusal{*c.refusal, "/dev/ttyS1"});
    } else {
      device.open_result = SerialPort{"/dev/ttyS1"};
    }
    const SerialOpening opened = serial_open(device, c.port, c.baud);
    EXPECT_EQ(static_cast<bool>(opened), c.opened) << c.port << " " << c.baud;
    // An opened port must leave the reason empty too.
    EXPECT_EQ(opened.reason(), c.expected_output);
  }
}

// The device gets the number from the name and the speed the divisor really gives, 1001 for 1000,
// not the baud value as asked.
TEST(SerialOpen, AsksTheDeviceForPortNumberAndDivisorSpeed) {
  testing::RecordingSerial device;
  ASSERT_TRUE(serial_open(device, "com3", 1000));
  EXPECT_EQ(device.opened_port, 3);
  EXPECT_EQ(device.opened_speed, 1001);
  // An invalid name never reaches the device.
  testing::RecordingSerial untouched;
  EXPECT_FALSE(serial_open(untouched, "COM9", 1200));
  EXPECT_EQ(untouched.opened_port, 0);
}

}  // namespace
}  // namespace meridan
