// How long the chart area takes to draw: the range bar of each range, and zooming the widest
// segment (Out of Range, 3110 kHz) and the 49 MTR SW dial, with no labels and with 100 000.
#include <benchmark/benchmark.h>

#include "dial/chart.h"
#include "dial/range_bar.h"
#include "dial/zoom.h"
#include "labels/label_list.h"
#include "screen/surface.h"

namespace meridan {
namespace {

void BM_DrawRangeBar(benchmark::State& state) {
  const int range = static_cast<int>(state.range(0));
  Surface surface;
  Chart chart;
  for (auto _ : state) {
    draw_range_bar(chart, surface, range);
    benchmark::DoNotOptimize(surface.pixels());
  }
}
BENCHMARK(BM_DrawRangeBar)->DenseRange(1, 6)->ArgName("range");

// A label every 0.37 kHz from 100 kHz up: 100 000 labels over the whole plan.
LabelList many_labels(int count) {
  LabelList list;
  for (int i = 0; i < count; ++i) list.store_label("STATION", 100.0 + 0.37 * i);
  return list;
}

// Zooms segment `segment` of range `range` (its bar is drawn once before timing).
void zoom_bench(benchmark::State& state, int range, int segment) {
  const LabelList labels = many_labels(static_cast<int>(state.range(0)));
  Surface surface;
  Chart chart;
  draw_range_bar(chart, surface, range);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zoom_index(chart, surface, labels, segment));
  }
}

void BM_ZoomWidestSegment(benchmark::State& state) {
  zoom_bench(state, 6, 5);  // 33990 - 37100 kHz, 3110 px at 1 kHz per pixel
}
BENCHMARK(BM_ZoomWidestSegment)->Arg(0)->Arg(100000)->ArgName("labels");

void BM_Zoom49MetreDial(benchmark::State& state) {
  zoom_bench(state, 1, 21);  // 5950 - 6100 kHz
}
BENCHMARK(BM_Zoom49MetreDial)->Arg(0)->Arg(100000)->ArgName("labels");

}  // namespace
}  // namespace meridan
