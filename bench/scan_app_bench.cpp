// The scan's step rate in the whole program against rigctld's dummy rig (rigctld -m 1 on a
// free port), the passes driven as the window's loop drives them (waiting on the rig's reports
// and the scan's deadline), with a 0 ms and a 200 ms settle; beside it, the rig's own reply
// time for a step (F and l STRENGTH) measured on a connection of its own in the same run.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "platform/headless.h"
#include "rig/net_rig_driver.h"
#include "rig/rig_process.h"
#include "rig/rig_receiver.h"

namespace meridan {
namespace {

using Steady = std::chrono::steady_clock;

// The script's time of day, and the real monotonic count a settle time is measured by.
class BenchClock final : public Clock {
 public:
  explicit BenchClock(Clock& day) : day_(day) {}
  TimeOfDay now() override { return day_.now(); }
  CalendarDate today() override { return day_.today(); }
  std::int64_t monotonic_ms() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
        .count();
  }

 private:
  Clock& day_;
};

double seconds_since(Steady::time_point start) {
  return std::chrono::duration<double>(Steady::now() - start).count();
}

void BM_ScanStepsAgainstTheDummyRig(benchmark::State& state) {
  const int settle_ms = static_cast<int>(state.range(0));
  const auto home = std::filesystem::current_path();
  std::string dir = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  std::filesystem::current_path(dir);
  {
    // No margin the dummy rig's wandering strength reaches: the scan never stops.
    std::ofstream("MERIDAN.SCS") << "settle_ms=" << settle_ms << "\nmargin_db=60\n";
    testing::DummyRigctld rigctld;
    HeadlessPlatform headless;
    BenchClock clock(headless);
    Platform platform{headless, headless, headless, clock, headless};
    std::ostringstream out;
    App app(platform, out, out);
    RigReceiver receiver(
        std::make_unique<NetRigDriver>("127.0.0.1", std::to_string(rigctld.port())),
        RigReceiverSettings{});
    app.use_receiver(receiver);
    if (!app.start()) std::abort();
    receiver.start();
    app.pass();
    if (!receiver.wait_idle(std::chrono::seconds(20))) std::abort();
    std::vector<double> khz;
    for (double f = 7100; f <= 7300; f += 5) khz.push_back(f);
    app.start_scan(khz);
    long steps = 0;
    double last = app.tuned_khz();
    const auto start = Steady::now();
    for (auto _ : state) {
      // One step: passes until the frequency tried moves on.
      while (app.tuned_khz() == last) {
        app.pass();
        const auto wake = app.scan_wake_in_ms();
        pollfd p{receiver.wake_fd(), POLLIN, 0};
        ::poll(&p, 1, wake ? static_cast<int>(*wake) : 1000);
      }
      last = app.tuned_khz();
      ++steps;
    }
    const double elapsed = seconds_since(start);
    app.stop_scan();
    // The rig's own time for a step's two replies, on a connection of its own.
    NetRigDriver direct("127.0.0.1", std::to_string(rigctld.port()));
    double reply_s = 0.0;
    if (direct.open()) {
      const auto replies = Steady::now();
      double db = 0.0;
      for (long i = 0; i < 41; ++i) {
        direct.set_frequency(static_cast<long long>(7100000 + 5000 * i));
        direct.read_strength(db);
      }
      reply_s = seconds_since(replies) / 41.0;
      direct.close();
    }
    state.counters["steps_per_s"] = static_cast<double>(steps) / elapsed;
    state.counters["step_ms"] = 1000.0 * elapsed / static_cast<double>(steps);
    state.counters["rig_reply_ms"] = 1000.0 * reply_s;
    state.counters["step_over_settle_and_reply"] =
        elapsed / static_cast<double>(steps) / (settle_ms / 1000.0 + reply_s);
    receiver.stop_within(std::chrono::seconds(5));
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScanStepsAgainstTheDummyRig)->Arg(0)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanStepsAgainstTheDummyRig)->Arg(200)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridan
