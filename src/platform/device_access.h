// Whether the user may open a serial device, and if not, why and what to do, in words a
// listener understands.
#pragma once

#include <optional>
#include <string>

namespace meridan {

// Nothing when the device can be opened for reading and writing; otherwise the reason: no
// such device, the system console, or the group that owns it and the command to join it.
std::optional<std::string> device_refusal(const std::string& path);

}  // namespace meridan
