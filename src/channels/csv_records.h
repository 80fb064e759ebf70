// Reading CSV text as RFC 4180 defines it, as spreadsheets and CHIRP write it: CR LF or LF
// line ends, quoted fields with doubled quotes and line breaks inside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace meridan {

struct CsvRecord {
  int line = 1;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

// The records in order (a UTF-8 byte order mark at the start is passed over). Refused with
// "line N: ..." when a quoted field is not closed or text follows its closing quote.
Result<std::vector<CsvRecord>> read_csv_records(std::string_view text);

}  // namespace meridan
