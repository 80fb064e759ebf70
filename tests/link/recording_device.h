// A SerialDevice for tests: records every write and can be told to fail or come back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace meridan::testing {

class RecordingDevice : public SerialDevice {
 public:
  SerialOpenResult open(int port_number, long bits_per_second) override {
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
  // Everything since the last call.
  std::string take() { return std::exchange(line, {}); }

  SerialOpenResult open_result;
  SerialWriteStatus next_status = SerialWriteStatus::sent;
  int opened_port = 0;
  long opened_speed = 0;
  std::vector<std::string> writes;
  std::string line;
};

}  // namespace meridan::testing
