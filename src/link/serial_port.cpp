// Port table look-up, line format and divisor arithmetic, and opening the port with the
// messages for each way it can fail.
#include "link/serial_port.h"

#include <sstream>

namespace meridan {

namespace {

constexpr std::string_view kCheckConfig = "Please check your MERIDAN.INI file.\n";

// Port number of a table row: rows come in pairs (upper and lower case) per port.
int port_number_of(const PortEntry& entry) {
  return static_cast<int>(&entry - kPortTable) / 2 + 1;
}

// The table row a name selects, or nullptr.
const PortEntry* find_port_entry(std::string_view name) {
  const std::string_view head = name.substr(0, 4);
  for (const PortEntry& entry : kPortTable) {
    if (entry.name.empty()) break;
    if (head == entry.name) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<int> find_port(std::string_view name) {
  const PortEntry* entry = find_port_entry(name);
  if (entry == nullptr) return std::nullopt;
  return port_number_of(*entry);
}

long divisor_for(long speed) {
  if (speed <= 0 || speed > kMaxSpeed) return 0;
  return 1843200L / (16L * speed);
}

long speed_for_divisor(long divisor) {
  return divisor <= 0 ? 0 : kMaxSpeed / divisor;
}

SerialOpening serial_open(SerialDevice& device, const std::string& port, long baud) {
  std::ostringstream out;
  const std::optional<int> number = find_port(port);
  if (!number) {
    out << port << " is an invalid port name.\n" << kCheckConfig;
    return SerialOpening::refused(out.str());
  }
  const long divisor = divisor_for(baud);
  if (divisor == 0) {
    out << baud << " is not a speed the serial port can use (baud= must be 1 to 115200).\n"
        << kCheckConfig;
    return SerialOpening::refused(out.str(), SerialRefusal{SerialOpenFailure::bad_speed, ""});
  }
  // The device is always opened 8N1: the only format the start-up sequence asks for.
  static_assert(kWordLength8 == 3 && kOneStopBit == 1 && kNoParity == 0);
  SerialOpening opened = device.open(*number, speed_for_divisor(divisor));
  if (opened) return opened;
  const SerialRefusal refusal = opened.code();
  const std::string name = port.substr(0, 4) + " (" + refusal.device + ")";
  const std::string because = opened.reason().empty() ? "" : ": " + opened.reason();
  switch (refusal.kind) {
    case SerialOpenFailure::not_found:
      out << "Serial port " << name << " does not exist" << because << ".\n"
          << "Connect the receiver's serial adapter, or link " << port.substr(0, 4)
          << " in this directory to its device (ln -s /dev/ttyUSB0 " << port.substr(0, 4) << ").\n";
      break;
    case SerialOpenFailure::permission_denied:
      out << "No permission to use serial port " << name << because << ".\n"
          << "The user must be in the group that owns the device (e.g. dialout).\n";
      break;
    case SerialOpenFailure::busy:
      out << "Serial port " << name << " is busy: another program is using it.\n";
      break;
    case SerialOpenFailure::bad_speed:
      out << "Serial port " << name << " cannot run at " << speed_for_divisor(divisor) << " bit/s"
          << because << ".\n"
          << kCheckConfig;
      break;
    case SerialOpenFailure::failed:
      out << "Cannot open serial port " << name << because << ".\n";
      break;
  }
  return SerialOpening::refused(out.str(), refusal);
}

}  // namespace meridan
