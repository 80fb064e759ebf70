// How long importing a season's schedule takes: a generated 12 000-line schedule read and
// planned into the 24 hours, and the whole import into empty hour files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "import/hour_plan.h"
#include "import/import_run.h"
#include "import/schedule.h"

namespace meridan {
namespace {

constexpr int kScheduleLines = 12000;

// Lines like a real season's: short-wave frequencies, start and end on the hour or half
// hour (some past midnight), the usual day codes, names with accents, P 1-8.
std::string generated_schedule() {
  constexpr const char* kStations[] = {"R Havana Cuba",
                                       "Voice of America",
                                       "BBC",
                                       "China Radio Int.",
                                       "R Exterior de Espa\xf1"
                                       "a",
                                       "R\xe9seau Outre-Mer",
                                       "Deutsche Welle",
                                       "R Thailand",
                                       "Trans World Radio",
                                       "NHK World Radio Japan"};
  constexpr const char* kDays[] = {"",     "",     "",    "Mo-Fr", "Sa,Su",
                                   "SaSu", "1245", "irr", "Sa-Mo", "24Dec"};
  std::mt19937 engine(2026);
  const auto random = [&engine] { return static_cast<unsigned>(engine()); };
  std::ostringstream text;
  text << "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;"
          "Start:60;Stop:60;\r\n";
  for (int i = 0; i < kScheduleLines; ++i) {
    const unsigned khz = 2300 + random() % 24000;
    const unsigned start = random() % 48;
    const unsigned length = 1 + random() % 8;
    const unsigned end = (start + length) % 48;
    char time[16];
    std::snprintf(time, sizeof time, "%02u%02u-%02u%02u", start / 2, start % 2 * 30, end / 2,
                  end % 2 * 30);
    text << khz << (random() % 10 == 0 ? ".5" : "") << ';' << time << ';' << kDays[random() % 10]
         << ";XYZ;" << kStations[random() % 10] << ";E;Eu;;" << 1 + random() % 8 << ";;\r\n";
  }
  return text.str();
}

void BM_ReadAndPlanSchedule(benchmark::State& state) {
  const std::string bytes = generated_schedule();
  for (auto _ : state) {
    const Schedule schedule = parse_schedule(bytes);
    benchmark::DoNotOptimize(plan_hours(schedule.broadcasts, {}, 6));
  }
  state.SetItemsProcessed(state.iterations() * kScheduleLines);
}
BENCHMARK(BM_ReadAndPlanSchedule)->Unit(benchmark::kMillisecond);

// The whole command in a scratch working directory, every hour file new each time.
void BM_ImportIntoEmptyDatabases(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "import-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const fs::path scratch = pattern;
  fs::current_path(scratch);
  std::ofstream("sked.csv", std::ios::binary) << generated_schedule();
  std::ofstream("MERIDAN.INI") << "datapath=c:\\meridan\n";
  ImportOptions options;
  options.schedule_path = "sked.csv";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all("meridan");
    state.ResumeTiming();
    std::ostringstream out;
    std::ostringstream err;
    if (run_import(options, out, err) != kImportOk) state.SkipWithError("import failed");
  }
  fs::current_path(home);
  fs::remove_all(scratch);
}
BENCHMARK(BM_ImportIntoEmptyDatabases)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridan
