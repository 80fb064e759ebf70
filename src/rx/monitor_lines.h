// The monitor's lines: one for every command that changed something, decoded, and the settings
// re-sent with the value they already had collected on one short line,
// "= F00113000 G0 A0 H1 (unchanged)", so that the first pass's many repeats take one line.
#pragma once

#include <string>
#include <vector>

#include "rx/command_decoder.h"

namespace meridan {

class MonitorLines {
 public:
  // The lines this command completes: none while re-sent settings are being collected.
  std::vector<std::string> add(const DecodedCommand& decoded);
  // The line of re-sent settings collected so far, if any: printed when the line goes quiet
  // and at the end.
  std::vector<std::string> flush();
  bool pending() const { return !repeats_.empty(); }

 private:
  std::string repeats_;  // the commands, separated by spaces
};

}  // namespace meridan
