// The answers every MERIDAN program gives to --help and --version.
#pragma once

#include <iosfwd>
#include <string_view>

namespace meridan {

// When the first argument is --version, prints "PROGRAM VERSION"; when it is --help and
// `usage` is not empty, prints `usage`. Returns true when it answered, and the program then
// ends with status 0. An empty `usage` leaves --help to the program's own option parser.
bool answered_info_option(int argc, const char* const* argv, std::string_view program,
                          std::string_view usage, std::ostream& out);

}  // namespace meridan
