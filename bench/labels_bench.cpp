// How long filling the label list takes: 100 000 labels stored directly and read from a file,
// in ascending and in random order of frequency; selecting the database of such a file again
// while nothing changed (the second selection at start-up); and what a loaded label costs in
// memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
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

// A scratch directory holding dband0.mrd with the labels in the given order; removed at the end.
class LabelFile {
 public:
  explicit LabelFile(Order order) {
    directory_ = (std::filesystem::temp_directory_path() / "labels-bench-XXXXXX").string();
    if (::mkdtemp(directory_.data()) == nullptr) {
      directory_.clear();
      return;
    }
    path_ = directory_ + "/dband0.mrd";
    std::string contents;
    for (const double f : frequencies(order)) contents += label_file_line(f, "STATION");
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) {
      path_.clear();
      return;
    }
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
  }
  ~LabelFile() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }
  LabelFile(const LabelFile&) = delete;
  LabelFile& operator=(const LabelFile&) = delete;
  // Empty when the file could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

void load_labels(benchmark::State& state, Order order) {
  const LabelFile file(order);
  if (file.path().empty()) {
    state.SkipWithError("cannot write the label file");
    return;
  }
  for (auto _ : state) {
    LabelList list;
    load_label_file(list, file.path(), LoadMode::replace);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * kLabelCount);
}

// The heap in use, chunk headers included.
std::size_t heap_in_use() {
  return mallinfo2().uordblks;
}

// The heap a loaded label holds: the list of 100 000 labels read from the file, kept, less the
// heap before it; each name is the 7 characters of "STATION" (counters: bytes a label, and the
// name's own bytes).
void memory_per_label(benchmark::State& state, Order order) {
  const LabelFile file(order);
  if (file.path().empty()) {
    state.SkipWithError("cannot write the label file");
    return;
  }
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = heap_in_use();
    LabelList list;
    load_label_file(list, file.path(), LoadMode::replace);
    bytes = static_cast<double>(heap_in_use() - before) / kLabelCount;
    benchmark::DoNotOptimize(list.size());
  }
  state.counters["bytes_per_label"] = bytes;
  state.counters["name_bytes"] = 7;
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
BENCHMARK_CAPTURE(memory_per_label, random, Order::random)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meridan
