// How long the program's own font takes to draw: a caption across and a segment name
// upright, each glyph drawn as its short lines with no buffer or cache.
#include <benchmark/benchmark.h>

#include "screen/palette.h"
#include "screen/surface.h"
#include "screen/text.h"

namespace meridan {
namespace {

void BM_DrawCaptionHorizontal(benchmark::State& state) {
  Surface surface;
  surface.set_colour(kYellow);
  for (auto _ : state) {
    draw_text(surface, Align::centre, "Fine Tune 10 Hz inc.", 320, 214, Direction::horizontal);
    benchmark::DoNotOptimize(surface.pixels());
  }
  state.SetItemsProcessed(state.iterations() * 20);  // glyphs
}
BENCHMARK(BM_DrawCaptionHorizontal);

void BM_DrawNameVertical(benchmark::State& state) {
  Surface surface;
  surface.set_colour(kWhite);
  for (auto _ : state) {
    draw_text(surface, Align::centre, "Std AM Broadcast", 300, 104, Direction::vertical);
    benchmark::DoNotOptimize(surface.pixels());
  }
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_DrawNameVertical);

}  // namespace
}  // namespace meridan
