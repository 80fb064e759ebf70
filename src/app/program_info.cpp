// --help and --version, with the version the build was configured with.
#include "app/program_info.h"

#include <ostream>

#ifndef MERIDAN_VERSION
#define MERIDAN_VERSION "unknown"
#endif

namespace meridan {

bool answered_info_option(int argc, const char* const* argv, std::string_view program,
                          std::string_view usage, std::ostream& out) {
  if (argc < 2) return false;
  const std::string_view option = argv[1];
  if (option == "--version") {
    out << program << ' ' << MERIDAN_VERSION << '\n';
  } else if (option == "--help" && !usage.empty()) {
    out << usage;
  } else {
    return false;
  }
  out.flush();
  return true;
}

}  // namespace meridan
