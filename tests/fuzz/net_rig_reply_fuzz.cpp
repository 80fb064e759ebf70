// Fuzzes what a network rig answers: any text as the \dump_state reply, and each of its lines
// as the reply to `f`, to `m` and to a set command (a level, a mode, a frequency). Nothing
// faults; the capabilities and values read stay in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rig/net_rig_driver.h"
#include "rig/rig_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const meridan::RigFeatures features = meridan::parse_dump_state(reply);
  if (features.attenuator && features.attenuator_db <= 0) std::abort();
  for (const auto& widths : features.passband_hz) {
    for (const long width : widths) {
      if (width < 0) std::abort();
    }
  }

  std::string_view rest = reply;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    // A frequency read is a whole number that reads back to itself; whether it is followed
    // is the band plan's question alone.
    if (const std::optional<long long> hz = meridan::parse_frequency_reply(line)) {
      if (meridan::parse_frequency_reply(std::to_string(*hz)) != *hz) std::abort();
      if (meridan::is_shown_frequency(*hz) && (*hz <= 0 || *hz > meridan::kShownMaxHz)) {
        std::abort();
      }
    }
    if (const std::optional<int> mode = meridan::mode_from_rig_name(line)) {
      if (*mode < 0 || *mode >= static_cast<int>(meridan::kReceiverModes.size())) std::abort();
    }
    const meridan::RigResult set = meridan::parse_set_reply(line);
    if (set == meridan::RigResult::lost) std::abort();  // only a connection is ever lost
    if (set == meridan::RigResult::ok && line.substr(0, 5) != "RPRT ") std::abort();
  }
  return 0;
}
