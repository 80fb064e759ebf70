// Fuzzes start-up from any MERIDAN.INI: the settings reach the port, the switches, the groups,
// the clock and the label database, then the first pass and EXIT run.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/app.h"
#include "fuzz_workdir.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  meridan::fuzz::enter_private_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  meridan::fuzz::write_file("MERIDAN.INI", input);
  meridan::HeadlessPlatform headless;
  headless.set_time({13, 59, 59});
  meridan::Platform platform = headless.platform();
  std::ostringstream out;
  std::ostringstream err;
  meridan::App app(platform, out, err);
  if (app.start()) {
    app.pass();
    headless.set_time({14, 0, 0});  // a new hour selects a new database
    app.pass();
    app.exit_program();
  }
  return 0;
}
