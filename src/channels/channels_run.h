// meridan-channels: the memory channels MERIDAN keeps (MERIDAN.CHN in the current directory)
// written to, or replaced from, a file in CHIRP's generic CSV layout.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

inline constexpr std::string_view kChannelsUsage =
    "usage: meridan-channels export FILE.csv\n"
    "       meridan-channels import FILE.csv\n"
    "\n"
    "export writes the memory channels of MERIDAN.CHN in the current directory to FILE.csv\n"
    "in CHIRP's generic CSV layout; import checks every line of such a file and, when all\n"
    "are good, makes MERIDAN.CHN hold exactly its channels.\n";

// Runs the program on its arguments (without the program's name); the exit status: 0 done,
// 1 refused or failed (the reasons on `err`), 2 a wrong command line.
int channels_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace meridan
