// A drag along the bar with a slow receiver behind the rig backend (every call takes 50 ms, as
// a CAT reply may): the pass hands over the wanted frequency and goes on, so it costs about
// what a pass on the serial line costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "platform/headless.h"
#include "rig/rig_receiver.h"

namespace meridan {
namespace {

class SlowRig final : public RigDriver {
 public:
  std::string describe() const override { return "slow rig"; }
  RigOpening open() override { return RigFeatures{}; }
  void close() override {}
  RigResult set_frequency(long long hz) override { return take(hz); }
  RigResult set_mode(int, long) override { return take(hz_); }
  RigResult set_agc(RigAgc) override { return take(hz_); }
  RigResult set_attenuator(int) override { return take(hz_); }
  RigResult store_channel(int) override { return take(hz_); }
  RigResult recall_channel(int) override { return take(hz_); }
  RigResult read(RigReading& reading) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    reading.hz = hz_;
    reading.mode = 4;
    return RigResult::ok;
  }

 private:
  RigResult take(long long hz) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hz_ = hz;
    return RigResult::ok;
  }
  long long hz_ = 0;
};

void BM_PassDraggingWithASlowRig(benchmark::State& state) {
  const auto home = std::filesystem::current_path();
  std::string dir = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  std::filesystem::current_path(dir);
  {
    HeadlessPlatform headless;
    Platform platform = headless.platform();
    std::ostringstream out;
    App app(platform, out, out);
    RigReceiver receiver(std::make_unique<SlowRig>(), RigReceiverSettings{});
    app.use_receiver(receiver);
    receiver.start();
    app.start();
    app.pass();
    headless.move(100, 100);
    headless.press_button(0);
    int x = 100;
    for (auto _ : state) {
      x = x == 600 ? 100 : x + 1;
      headless.move(x, 100);
      benchmark::DoNotOptimize(app.pass());
    }
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PassDraggingWithASlowRig);

}  // namespace
}  // namespace meridan
