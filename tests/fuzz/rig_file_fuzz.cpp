// Fuzzes the reading of MERIDAN.RIG: any text is either refused or a receiver choice, and a
// choice MERIDAN writes back reads as the same choice and the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rig/rig_options.h"

namespace {

// A value holding a control character is no value MERIDAN writes itself; only a choice of
// printable values must read back exactly as it was written.
bool printable(const meridan::RigOptions& options) {
  const auto clean = [](const std::string& value) {
    for (const char c : value) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
  };
  bool all = clean(options.file) && clean(options.speed);
  for (const std::string& c : options.conf) all = all && clean(c);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<meridan::RigOptions> choice = meridan::parse_rig_file(text);
  if (!choice) return 0;
  if (choice->model <= 0 || choice->aux_width_hz < 0) std::abort();
  if (!printable(*choice)) return 0;
  const std::string written = meridan::rig_file_text(*choice);
  const std::optional<meridan::RigOptions> again = meridan::parse_rig_file(written);
  if (!again) std::abort();
  if (again->model != choice->model || again->file != choice->file ||
      again->speed != choice->speed || again->conf != choice->conf ||
      again->aux_width_hz != choice->aux_width_hz) {
    std::abort();
  }
  if (meridan::rig_file_text(*again) != written) std::abort();
  return 0;
}
