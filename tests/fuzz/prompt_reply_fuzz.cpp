// Fuzzes the prompt replies: the typed frequency of Set Freq and the channel number of the
// channel keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dial/tuning.h"
#include "link/link.h"
#include "panel/memory_channels.h"
#include "screen/message_line.h"
#include "screen/surface.h"

namespace {

class NullDevice : public meridan::SerialDevice {
 public:
  meridan::SerialOpening open(int, long) override { return meridan::SerialPort{}; }
  meridan::SerialWriteStatus write(std::string_view bytes) override {
    for (const char ch : bytes) {
      // Commands are a capital letter and digits (a minus sign in a negative channel number).
      if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-')) std::abort();
    }
    return meridan::SerialWriteStatus::sent;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  meridan::Surface surface;
  NullDevice device;
  meridan::MessageLine messages(surface);
  meridan::Link link(device, messages);
  meridan::TuningState tuning;

  meridan::set_typed_frequency(tuning, link.memory(), surface, input);
  if (tuning.pending) {
    if (!(tuning.dial_khz >= meridan::kTypedMinKhz && tuning.dial_khz <= meridan::kTypedMaxKhz)) {
      std::abort();
    }
    if (link.memory().f.size() != 9 || link.memory().f.front() != 'F') std::abort();
    link.send_command(link.memory().f);
  }
  if (!std::isfinite(tuning.typed_khz)) std::abort();

  // The prompt keeps at most six characters; the reader must cope with any length.
  const int channel = meridan::reply_integer(input);
  const int short_channel = meridan::reply_integer(input.substr(0, 6));
  meridan::store_channel(link, channel);
  meridan::recall_channel(link, short_channel);
  return 0;
}
