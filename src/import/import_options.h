// The command line of meridan-import.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/hour_merge.h"
#include "import/hour_plan.h"
#include "import/short_name.h"
#include "platform/result.h"

namespace meridan {

enum class WriteMode { write, dry_run };

struct ImportOptions {
  std::string schedule_path;
  DayFilter filter;
  int clock_offset = 0;  // hours MERIDAN's clock runs ahead of UTC
  int name_width = kDefaultNameWidth;
  ExistingLabels existing_labels = ExistingLabels::keep;
  WriteMode write_mode = WriteMode::write;
  bool accept_truncated = false;  // import a file that looks cut short all the same
  bool verbose = false;           // list each label added or replaced, not only the summary
  bool help = false;              // --help: print the usage, import nothing
};

constexpr const char* kImportUsage =
    "usage: meridan-import eibi [--day DAY | --date YYYY-MM-DD] [--clock-offset N]\n"
    "                           [--name-width N] [--replace] [--dry-run] [--verbose]\n"
    "                           [--accept-truncated] FILE\n"
    "       meridan-import --help | --version\n"
    "\n"
    "Fills MERIDAN's hour databases (in the data directory of MERIDAN.INI here) from the\n"
    "EiBi schedule FILE; prints a summary of what changed.\n"
    "  --day DAY           only what is on the air that day (Mo, Tu, We, Th, Fr, Sa or Su)\n"
    "  --date YYYY-MM-DD   only what is on the air that date\n"
    "  --clock-offset N    MERIDAN's clock runs N hours ahead of UTC (-23 to 23)\n"
    "  --name-width N      the longest short name, 1 to 7 (6 by default)\n"
    "  --replace           imported names win over the labels already there\n"
    "  --dry-run           show what would change, write nothing\n"
    "  --verbose           list each label added or replaced, not only the summary\n"
    "  --accept-truncated  import a file that looks cut short all the same\n"
    "  -h, --help          print this usage\n"
    "  --version           print the version\n";

// The arguments after the program's name ("eibi", the options, FILE in any order after
// "eibi"); refused, with the reason, when they are not a valid command. --help anywhere asks
// for the usage alone.
Result<ImportOptions> parse_import_arguments(const std::vector<std::string>& arguments);

}  // namespace meridan
