// Fuzzes the label-file reader: parse_label_line on any line, the loader on any file, and the
// Save DB writer on whatever list that gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_workdir.h"
#include "labels/label_files.h"
#include "labels/label_line.h"
#include "screen/message_line.h"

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

  // Save DB, then read the file back: no malformed line, and every label returns at the
  // frequency its "%f" text gives, with its name or the start of it (a line must fit in one
  // read). Labels whose texts read back as one frequency become one, the later name winning.
  meridan::Surface surface;
  meridan::MessageLine messages(surface);
  if (!meridan::save_label_file(database, messages)) std::abort();
  meridan::LabelList reread;
  meridan::load_label_file(reread, "dband0.mrd", meridan::LoadMode::replace);
  check_order(reread);
  if (!reread.empty() && reread.label_error_count != 0) std::abort();
  std::map<double, std::string> expected;  // by the frequency read back (-0 is 0)
  for (const auto& [khz, name] : database.list) {
    const std::string text = meridan::khz_text(khz);
    if (!name.empty() && text.size() <= 60) expected[std::strtod(text.c_str(), nullptr)] = name;
  }
  for (const auto& [khz, name] : expected) {
    const auto found = reread.find(khz);
    if (found == reread.end() || found->second.empty() || !name.starts_with(found->second)) {
      std::abort();
    }
  }
  if (reread.size() > database.list.size()) std::abort();
  return 0;
}
