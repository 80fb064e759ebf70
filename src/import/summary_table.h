// The table at the end of an import: per hour file, the labels added, kept, replaced and
// already there.
#pragma once

#include <string>
#include <vector>

#include "import/hour_merge.h"

namespace meridan {

struct TableRow {
  std::string hour;  // "00" ... "23", or "all"
  std::string path;
  MergeCounts counts;
};

// The header line and one line a row. Every column is at least as wide as its widest entry
// and a space apart from the next, however large the counts grow; rows of small counts keep
// the columns they always had.
std::string summary_table(const std::vector<TableRow>& rows);

}  // namespace meridan
