// A drag along the bar with the receiver on a slow line: a pty whose far end reads 120 bytes a
// second, as 1200 bit/s carries them. The passes are timed while the pointer moves (a step
// every 10 ms, 100 steps), and the frequencies that reach the receiver after the pointer
// stopped are counted: all but the last are stale.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "platform/headless.h"
#include "platform/posix_serial.h"
#include "support/slow_pty.h"

namespace meridan {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class SerialScratch {
 public:
  SerialScratch() {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
    std::ofstream("MERIDAN.INI") << "port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n"
                                 << "A0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n";
  }
  ~SerialScratch() {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path path_;
};

// The window's loop: a pass for each input, else at the line's wake.
void serve_until(App& app, Clock::time_point until) {
  for (;;) {
    const auto wake = app.line_wake();
    if (!wake || *wake >= until) break;
    std::this_thread::sleep_until(*wake);
    app.pass();
  }
  std::this_thread::sleep_until(until);
}

void BM_DragOnSlowLine(benchmark::State& state) {
  const SerialScratch scratch;
  for (auto _ : state) {
    testing::SlowPty pty(120.0);
    if (!pty.open("COM1")) {
      state.SkipWithError("no pty");
      return;
    }
    HeadlessPlatform headless;
    PosixSerialDevice device;
    Platform platform{headless, headless, headless, headless, device};
    std::ostringstream out;
    std::ostringstream err;
    App app(platform, out, err);
    app.start();
    app.pass();
    serve_until(app, Clock::now() + 1500ms);
    pty.wait_quiet(300ms, 5s);
    const std::size_t start_bytes = pty.bytes().size();

    double longest_us = 0;
    double total_us = 0;
    int passes = 0;
    headless.move(100, 100);
    headless.press_button(0);
    auto next = Clock::now();
    Clock::time_point stopped;
    for (int step = 0; step < 100; ++step) {
      serve_until(app, next);
      headless.move(100 + 4 * step, 100);
      const auto began = Clock::now();
      app.pass();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
      longest_us = std::max(longest_us, us);
      total_us += us;
      ++passes;
      stopped = Clock::now();
      next += 10ms;
    }
    headless.release_button(0);
    app.pass();
    const std::size_t before_stop = pty.bytes().size() - pty.bytes_since(stopped).size();
    serve_until(app, Clock::now() + 100ms);
    while (app.line_wake()) serve_until(app, Clock::now() + 50ms);
    pty.wait_quiet(500ms, 10s);
    const std::string line = pty.bytes().substr(start_bytes);
    char final_text[16];
    std::snprintf(final_text, sizeof final_text, "F%08d", (100 + 4 * 99) * 1000);
    const std::string final_command = final_text;
    // The commands (nine bytes each) that were still to come, wholly or in part, at the stop.
    int after_stop = 0;
    int stale = 0;
    for (std::size_t at = 0; at + 9 <= line.size(); at += 9) {
      if (start_bytes + at + 9 <= before_stop) continue;
      ++after_stop;
      if (line.substr(at, 9) != final_command) ++stale;
    }
    state.counters["pass_mean_us"] = total_us / passes;
    state.counters["pass_max_us"] = longest_us;
    state.counters["commands_sent"] = static_cast<double>(line.size() / 9);
    state.counters["after_stop"] = after_stop;
    state.counters["stale_after_stop"] = stale;
    state.counters["ends_on_last"] = line.ends_with(final_command) ? 1 : 0;
  }
}
BENCHMARK(BM_DragOnSlowLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridan
