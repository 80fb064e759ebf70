// Collecting re-sent settings into one line, kept short enough for a terminal.
#include "rx/monitor_lines.h"

namespace meridan {

namespace {
// A collection longer than this starts a new line.
constexpr std::size_t kRepeatsWidth = 60;
}  // namespace

std::vector<std::string> MonitorLines::add(const DecodedCommand& decoded) {
  std::vector<std::string> lines;
  if (!decoded.unchanged) {
    lines = flush();
    lines.push_back(decoded.text);
    return lines;
  }
  if (repeats_.size() + 1 + decoded.command.size() > kRepeatsWidth) lines = flush();
  if (!repeats_.empty()) repeats_ += ' ';
  repeats_ += decoded.command;
  return lines;
}

std::vector<std::string> MonitorLines::flush() {
  if (repeats_.empty()) return {};
  std::vector<std::string> lines{"= " + repeats_ + " (unchanged)"};
  repeats_.clear();
  return lines;
}

}  // namespace meridan
