// How long the whole program takes on the headless platform: start-up to the first frame,
// a pass of the main loop with no input, and a pass that drags along the bar.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/headless.h"

namespace meridan {
namespace {

// The program reads and writes its files in the current directory: give it a scratch one
// holding MERIDAN.INI, so start-up does not create it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
    std::ofstream("MERIDAN.INI") << "port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n"
                                 << "A0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n";
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path path_;
};

struct Program {
  HeadlessPlatform headless;
  Platform platform = headless.platform();
  std::ostringstream out;
  std::ostringstream err;
  App app{platform, out, err};
};

// Start-up and the first pass, which draws range 1 and loads the database: the first frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  const ScratchDirectory scratch;
  for (auto _ : state) {
    Program program;
    program.app.start();
    program.app.pass();
    program.headless.present(program.app.surface());
    benchmark::DoNotOptimize(program.app.surface().pixels());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMicrosecond);

// What an idle loop costs per pass: the clock, the pointer and the change tests.
void BM_PassWithNoInput(benchmark::State& state) {
  const ScratchDirectory scratch;
  Program program;
  program.app.start();
  program.app.pass();
  for (auto _ : state) benchmark::DoNotOptimize(program.app.pass());
}
BENCHMARK(BM_PassWithNoInput);

// A drag on the bar: every pass tunes, sends and moves the dial cursor.
void BM_PassDraggingOnTheBar(benchmark::State& state) {
  const ScratchDirectory scratch;
  Program program;
  program.app.start();
  program.app.pass();
  program.headless.move(100, 100);
  program.headless.press_button(0);
  int x = 100;
  for (auto _ : state) {
    x = x == 600 ? 100 : x + 1;
    program.headless.move(x, 100);
    benchmark::DoNotOptimize(program.app.pass());
  }
}
BENCHMARK(BM_PassDraggingOnTheBar);

}  // namespace
}  // namespace meridan
