// How long the station list takes: its rows built from a label list with schedule details,
// the cursor placed and the whole window drawn, for an hour of a real season (about 1 600
// labels, the broadcasts of tests/import/fixtures/season.csv spread over the short-wave
// bands) and for 100 000 labels; and a key that narrows the filter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "import/schedule.h"
#include "labels/label_list.h"
#include "labels/schedule_details.h"
#include "platform/regular_file.h"
#include "screen/surface.h"
#include "stations/list_drawing.h"
#include "stations/station_list.h"
#include "stations/station_rows.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;

constexpr ListMoment kAt1405{2026y / 1 / 1, 14 * 60 + 5};

struct Hour {
  LabelList labels;
  ScheduleDetails details;
};

// `count` labels from 2300 kHz up to 26100 kHz, each with the details of one broadcast of
// the season fixture in turn.
Hour generated_hour(int count) {
  const auto bytes =
      read_regular_file(std::string(MERIDAN_SOURCE_DIR) + "/tests/import/fixtures/season.csv");
  const Schedule season = parse_schedule(bytes ? *bytes : std::string());
  Hour hour;
  const double step = (26100.0 - 2300.0) / count;
  for (int i = 0; i < count; ++i) {
    const double khz = stored_khz(2300.0 + i * step);
    std::string name = std::to_string(i);
    name.insert(0, 1, 'S');
    hour.labels.store_label(name, khz);
    if (season.broadcasts.empty()) continue;
    const Broadcast& b = season.broadcasts[static_cast<std::size_t>(i) % season.broadcasts.size()];
    const int end = b.end_minute % 1440;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d-%02d%02d", b.start_minute / 60 % 24,
                  b.start_minute % 60, end / 60, end % 60);
    hour.details[khz] = {name, b.station, b.language, time, b.target, b.days_text, b.station_text};
  }
  return hour;
}

// Opening the list: rows built, status, cursor on the receiver, the first frame drawn.
void BM_StationListFirstFrame(benchmark::State& state) {
  const Hour hour = generated_hour(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StationList list;
    list.now = kAt1405;
    list.receiver_khz = 6000;
    set_station_rows(list, build_station_rows(hour.labels, hour.details));
    auto surface = std::make_unique<Surface>();
    draw_station_list(*surface, list);
    benchmark::DoNotOptimize(surface->generation());
  }
}
BENCHMARK(BM_StationListFirstFrame)->Arg(1600)->Arg(100000)->Unit(benchmark::kMillisecond);

// A new label list with the list open (a Dbase selection or the hour): rebuilt and redrawn.
void BM_StationListRebuild(benchmark::State& state) {
  const Hour hour = generated_hour(static_cast<int>(state.range(0)));
  StationList list;
  list.now = kAt1405;
  list.receiver_khz = 6000;
  list.filter = "e";
  auto surface = std::make_unique<Surface>();
  for (auto _ : state) {
    set_station_rows(list, build_station_rows(hour.labels, hour.details));
    draw_station_list(*surface, list);
    benchmark::DoNotOptimize(surface->generation());
  }
}
BENCHMARK(BM_StationListRebuild)->Arg(1600)->Arg(100000)->Unit(benchmark::kMillisecond);

// One key typed into the filter, and the frame drawn.
void BM_StationListFilterKey(benchmark::State& state) {
  const Hour hour = generated_hour(static_cast<int>(state.range(0)));
  StationList list;
  list.now = kAt1405;
  set_station_rows(list, build_station_rows(hour.labels, hour.details));
  auto surface = std::make_unique<Surface>();
  for (auto _ : state) {
    list_key(list, "r");
    draw_station_list(*surface, list);
    list_key(list, "Backspace");
    benchmark::DoNotOptimize(surface->generation());
  }
}
BENCHMARK(BM_StationListFilterKey)->Arg(1600)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridan
