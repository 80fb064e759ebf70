// Test doubles for the dial tests: a serial device that records every byte written.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace meridan::testing {

class RecordingSerial : public SerialDevice {
 public:
  SerialOpenResult open(int, long) override { return {}; }
  SerialWriteStatus write(std::string_view bytes) override {
    sent += bytes;
    return SerialWriteStatus::sent;
  }
  // Everything written since the last call.
  std::string take() {
    std::string out;
    out.swap(sent);
    return out;
  }
  std::string sent;
};

}  // namespace meridan::testing
