// Fuzzes the network port's reading of a command line: any line is answered without a fault,
// each command it holds gets a reply, and a frequency reaches the receiver only in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rigctl/cross_protocol.h"
#include "rigctl/rigctl_protocol.h"

namespace {

class CheckingRig final : public meridan::RigControl {
 public:
  long long frequency_hz() const override { return hz_; }
  bool set_frequency_hz(long long hz) override {
    if (hz % 10 != 0) std::abort();  // always rounded to the receiver's step first
    if (hz < 90000 || hz > 33999000) return false;
    hz_ = hz;
    return true;
  }
  int mode() const override { return mode_; }
  bool set_mode(int n) override {
    if (n < 1 || n > 7) std::abort();
    mode_ = n;
    return true;
  }

 private:
  long long hz_ = 1130000;
  int mode_ = 5;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  CheckingRig rig;
  meridan::RigctlReply reply;
  std::size_t at = 0;
  std::size_t commands = 0;
  while (meridan::answer_next_command(line, at, rig, reply)) {
    if (at > line.size()) std::abort();
    if (++commands > size) std::abort();  // every command takes at least one character
  }
  if (commands > 0 && reply.text.empty()) std::abort();
  (void)meridan::looks_like_http(line);
  return 0;
}
