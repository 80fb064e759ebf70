// Laying out the summary table.
#include "import/summary_table.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace meridan {

// Measures all rows first, then prints the header and the rows through one lambda, so they share
// the same column widths. Values, widths and header names are matched by position and must keep
// one order.
std::string summary_table(const std::vector<TableRow>& rows) {
  std::size_t path_width = 20;
  std::size_t widths[] = {7, 7, 9, 7};
  for (const TableRow& row : rows) {
    path_width = std::max(path_width, row.path.size());
    const int values[] = {row.counts.added, row.counts.kept, row.counts.replaced, row.counts.same};
    for (std::size_t i = 0; i < 4; ++i) {
      // The extra 1 is the space before the number: 1234567 has seven digits and widens its column
      // to 8.
      widths[i] = std::max(widths[i], std::to_string(values[i]).size() + 1);
    }
  }
  std::ostringstream table;
  const auto line = [&](std::string_view hour, std::string_view path, const std::string* values) {
    table << std::left << std::setw(5) << hour << std::setw(static_cast<int>(path_width)) << path
          << std::right;
    for (std::size_t i = 0; i < 4; ++i) {
      // A stream width lasts for one output only, so it is set again for each value.
      table << std::setw(static_cast<int>(widths[i])) << values[i];
    }
    table << "\n";
  };
  const std::string header[] = {"added", "kept", "replaced", "same"};
  line("UTC", "file", header);
  for (const TableRow& row : rows) {
    const std::string values[] = {std::to_string(row.counts.added), std::to_string(row.counts.kept),
                                  std::to_string(row.counts.replaced),
                                  std::to_string(row.counts.same)};
    line(row.hour, row.path, values);
  }
  return table.str();
}

}  // namespace meridan
