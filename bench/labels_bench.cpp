// How long filling the label list takes: 100 000 labels stored directly and read from a file,
// in ascending and in random order of frequency; and selecting the database of such a file
// again while nothing changed (the second selection at start-up).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "labels/label_files.h"
#include "labels/label_line.h"

namespace meridan {
namespace {

constexpr int kLabelCount = 100000;

enum class Order { ascending, random };

// Distinct frequencies 0.33 kHz apart from 100 kHz, as the order asks.
std::vector<double> frequencies(Order order) {
  std::vector<double> khz(kLabelCount);
  for (int i = 0; i < kLabelCount; ++i) khz[static_cast<std::size_t>(i)] = 100.0 + 0.33 * i;
  if (order == Order::random) std::shuffle(khz.begin(), khz.end(), std::mt19937(12345));
  return khz;
}

void store_labels(benchmark::State& state, Order order) {
  const std::vector<double> khz = frequencies(order);
  for (auto _ : state) {
    LabelList list;
    for (const double f : khz) list.store_label("STATION", f);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kLabelCount);
}

void load_labels(benchmark::State& state, Order order) {
  std::string directory = (std::filesystem::temp_directory_path() / "labels-bench-XXXXXX").string();
  if (::mkdtemp(directory.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string path = directory + "/dband0.mrd";
  {
    std::string contents;
    for (const double f : frequencies(order)) contents += label_file_line(f, "STATION");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
      state.SkipWithError("cannot write the label file");
      return;
    }
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
  }
  for (auto _ : state) {
    LabelList list;
    load_label_file(list, path, LoadMode::replace);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kLabelCount);
  std::filesystem::remove_all(directory);
}

// The selection at the first change of the clock second after start-up: the same hour file,
// unchanged, the list as the first selection left it.
void select_again(benchmark::State& state) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::string directory = (std::filesystem::temp_directory_path() / "labels-bench-XXXXXX").string();
  if (::mkdtemp(directory.data()) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::filesystem::current_path(directory);
  std::filesystem::create_directory("meridan");
  {
    std::string contents;
    for (const double f : frequencies(Order::ascending)) contents += label_file_line(f, "STATION");
    std::FILE* file = std::fopen("meridan/dband0.mrd", "wb");
    if (file != nullptr) {
      std::fwrite(contents.data(), 1, contents.size(), file);
      std::fclose(file);
    }
  }
  // Older than the first reading's clock tick, as a file on disk is.
  ::usleep(50000);
  LabelDatabase database;
  select_database(database, "meridan", 0);
  for (auto _ : state) {
    select_database(database, "meridan", 0);
    benchmark::DoNotOptimize(database.list.size());
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(directory);
}

BENCHMARK(select_again)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(store_labels, ascending, Order::ascending)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(store_labels, random, Order::random)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_labels, ascending, Order::ascending)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_labels, random, Order::random)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridan
