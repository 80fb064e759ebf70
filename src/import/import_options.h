// The command line of meridan-import.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/hour_merge.h"
#include "import/hour_plan.h"
#include "import/short_name.h"
#include "platform/parsed.h"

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
  bool help = false;              // --help: print the usage, import nothing
};

constexpr const char* kImportUsage =
    "usage: meridan-import eibi [--day DAY | --date YYYY-MM-DD] [--clock-offset N]\n"
    "                           [--name-width N] [--replace] [--dry-run]\n"
    "                           [--accept-truncated] FILE\n"
    "       meridan-import --help\n";

// The arguments after the program's name ("eibi", the options, FILE in any order after
// "eibi"); refused, with the reason, when they are not a valid command. --help anywhere asks
// for the usage alone.
Parsed<ImportOptions> parse_import_arguments(const std::vector<std::string>& arguments);

}  // namespace meridan
