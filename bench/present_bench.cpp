// How long showing a frame in the window takes: a whole new frame, the whole window drawn again
// (an expose), a frame where one text cell changed, one where the Time field changed, and a
// present with nothing changed. Needs the desktop program's window code and SDL2, so it is
// built only where the build adds them (MERIDAN_BENCH_SDL).
#ifdef MERIDAN_BENCH_SDL

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "desktop/cursor_image.h"
#include "desktop/sdl_window.h"
#include "screen/layout.h"
#include "screen/surface.h"

namespace meridan {
namespace {

// The window on whatever display SDL finds (set SDL_VIDEODRIVER=dummy to run without one).
struct Window {
  CursorImage cursor;
  SdlWindow window{cursor};
  Surface surface;
  bool open = window.open();
};

// False, with the benchmark marked as skipped, when there is no display for the window.
bool have_window(const Window& w, benchmark::State& state) {
  if (!w.open) state.SkipWithError("no display for the window");
  return w.open;
}

void BM_PresentWholeFrame(benchmark::State& state) {
  Window w;
  if (!have_window(w, state)) return;
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) % 16;
    w.surface.set_colour(colour);
    w.surface.fill_rect(0, 0, 639, 479);
    w.window.present(w.surface);
  }
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

// An expose: the same frame drawn into the whole window again.
void BM_PresentWholeWindowAgain(benchmark::State& state) {
  Window w;
  if (!have_window(w, state)) return;
  w.window.present(w.surface);
  for (auto _ : state) {
    w.window.invalidate();
    w.window.present(w.surface);
  }
}
BENCHMARK(BM_PresentWholeWindowAgain)->Unit(benchmark::kMicrosecond);

// One 8 x 16 text cell changed: what a present costs for the smallest change.
void BM_PresentOneCell(benchmark::State& state) {
  Window w;
  if (!have_window(w, state)) return;
  w.window.present(w.surface);
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) % 16;
    w.surface.set_colour(colour);
    w.surface.fill_rect(320, 240, 327, 255);
    w.window.present(w.surface);
  }
}
BENCHMARK(BM_PresentOneCell)->Unit(benchmark::kMicrosecond);

// What the idle program presents once a second: the clock's new time.
void BM_PresentTimeFieldChange(benchmark::State& state) {
  Window w;
  if (!have_window(w, state)) return;
  w.window.present(w.surface);
  int second = 0;
  for (auto _ : state) {
    second = (second + 1) % 60;
    show_time_field(w.surface, second % 2 == 0 ? "12:00:00" : "12:00:01");
    w.window.present(w.surface);
  }
}
BENCHMARK(BM_PresentTimeFieldChange)->Unit(benchmark::kMicrosecond);

void BM_PresentUnchanged(benchmark::State& state) {
  Window w;
  if (!have_window(w, state)) return;
  w.window.present(w.surface);
  for (auto _ : state) w.window.present(w.surface);
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace
}  // namespace meridan

#endif  // MERIDAN_BENCH_SDL
