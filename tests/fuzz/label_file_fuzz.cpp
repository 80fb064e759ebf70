// Fuzzes the label-file reader: parse_label_line on any line, the loader on any file, and the
// Save DB writer on whatever list that gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_workdir.h"
#include "labels/label_files.h"
#include "labels/label_line.h"

namespace {

// Ascending, no NaN: the order the dial marks and the search rely on.
void check_order(const meridan::LabelList& list) {
  const double* previous = nullptr;
  for (const auto& [khz, name] : list) {
    if (std::isnan(khz)) std::abort();
    if (previous != nullptr && !(*previous < khz)) std::abort();
    previous = &khz;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  meridan::fuzz::enter_private_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The whole input as one line.
  if (const auto label = meridan::parse_label_line(input)) {
    if (label->name.find('"') != std::string::npos) std::abort();
  }

  // The whole input as a file, loaded twice over: replacing, then appending.
  meridan::fuzz::write_file("dband0.mrd", input);
  meridan::LabelDatabase database;
  database.current_database_file = "dband0.mrd";
  meridan::load_label_file(database.list, "dband0.mrd", meridan::LoadMode::replace);
  meridan::load_label_file(database.list, "dband0.mrd", meridan::LoadMode::append);
  check_order(database.list);

  // Save DB, then read the file back: every named label returns, at the frequency "%f" gave.
  meridan::Surface surface;
  if (!meridan::save_label_file(database, surface)) std::abort();
  meridan::LabelList reread;
  meridan::load_label_file(reread, "dband0.mrd", meridan::LoadMode::replace);
  check_order(reread);
  std::size_t named = 0;
  for (const auto& [khz, name] : database.list) {
    if (name.empty()) continue;
    ++named;
    const auto found = reread.find(std::strtod(meridan::khz_text(khz).c_str(), nullptr));
    if (found == reread.end() || found->second != name) std::abort();
  }
  if (reread.size() != named) std::abort();
  return 0;
}
