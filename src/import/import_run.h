// One run of meridan-import: the schedule read, the hour files merged and replaced, and the
// summary printed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "import/import_options.h"

namespace meridan {

constexpr int kImportOk = 0;
constexpr int kImportFailed = 1;  // the schedule refused, or an hour file not written
constexpr int kImportBadCommand = 2;

// Runs in the current directory: the data directory comes from MERIDAN.INI there (the
// built-in one when there is none; the file is not created). Nothing is written in a dry
// run, nor when the schedule is refused.
int run_import(const ImportOptions& options, std::ostream& out, std::ostream& err);

// The whole command: the arguments after the program's name.
int import_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace meridan
