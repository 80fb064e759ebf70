// A reader of CSV text as RFC 4180 defines it, for the tests: records end at CR LF (or LF);
// a field is plain text without commas, quotes or line breaks, or a quoted one in which a
// doubled quote stands for one. Anything else makes the text unreadable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace meridan::test_csv {

using Row = std::vector<std::string>;

struct CsvText {
  bool ok = false;
  std::string error;
  std::vector<Row> rows;
};

inline CsvText read_csv(std::string_view text) {
  CsvText csv;
  std::size_t at = 0;
  while (at < text.size()) {
    Row row;
    while (true) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        ++at;
        while (true) {
          if (at >= text.size()) {
            csv.error = "a quoted field is not closed";
            return csv;
          }
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          field += text[at++];
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          if (text[at] == '"') {
            csv.error = "a quote inside a plain field";
            return csv;
          }
          field += text[at++];
        }
      }
      row.push_back(field);
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      break;
    }
    if (text.substr(at, 2) == "\r\n") {
      at += 2;
    } else if (at < text.size() && text[at] == '\n') {
      ++at;
    } else if (at < text.size()) {
      csv.error = "text after a quoted field at byte " + std::to_string(at);
      return csv;
    } else {
      csv.error = "the last record has no line end";
      return csv;
    }
    csv.rows.push_back(row);
  }
  csv.ok = true;
  return csv;
}

}  // namespace meridan::test_csv
