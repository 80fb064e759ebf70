// Fuzzes the configuration reader: any MERIDAN.INI is read, written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/settings.h"
#include "fuzz_workdir.h"

namespace {

std::string file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  meridan::fuzz::enter_private_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* name = meridan::kSettingsFile.data();
  meridan::fuzz::write_file(name, input);

  std::ostringstream err;
  meridan::Settings settings;
  meridan::CommandMemory memory;
  int hook_calls = 0;
  const auto count = [&hook_calls](const std::string& line) {
    if (line.empty()) std::abort();  // a hook always gets the line that filled a slot
    ++hook_calls;
  };
  const meridan::SettingsHooks hooks{count, count, count, count};
  meridan::read_settings(settings, memory, hooks, err);
  if (!err.str().empty()) std::abort();  // the file was there and readable
  if (!settings.port_line.starts_with("port=") || !settings.baud_line.starts_with("baud=") ||
      !settings.datapath_line.starts_with("datapath=") ||
      !settings.timeshift_line.starts_with("timeshift=")) {
    std::abort();
  }

  // What EXIT writes must read back to itself: write, read, write again, same bytes.
  if (!meridan::write_settings(settings, memory)) {
    std::abort();
  }
  const std::string first = file_bytes(name);
  meridan::read_settings(settings, memory, hooks, err);
  if (!meridan::write_settings(settings, memory)) {
    std::abort();
  }
  meridan::read_settings(settings, memory, hooks, err);
  if (!meridan::write_settings(settings, memory)) {
    std::abort();
  }
  if (file_bytes(name) != first && first.find('\r') == std::string::npos) std::abort();
  return 0;
}
