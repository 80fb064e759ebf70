// The CSV reader: fields, quotes and line numbers.
#include "channels/csv_records.h"

namespace meridan {

// Walks the text once with a single position and ends a record at each line break outside quotes;
// a blank line gives a record with one empty field. A quote opens a quoted field only as the
// field's first character, and later in an unquoted field it is plain text. Quoted fields may span
// lines, so the line count moves inside them as well.
Result<std::vector<CsvRecord>> read_csv_records(std::string_view text) {
  using Records = Result<std::vector<CsvRecord>>;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRecord> records;
  std::size_t at = 0;
  int line = 1;
  while (at < text.size()) {
    CsvRecord record;
    record.line = line;
    while (true) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        const int opened = line;
        ++at;
        while (true) {
          if (at >= text.size()) {
            return Records::refused("line " + std::to_string(opened) +
                                    ": a quoted field is not closed");
          }
          const char c = text[at++];
          if (c == '"') {
            if (at < text.size() && text[at] == '"') {
              field += '"';
              ++at;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          field += c;
        }
        if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          return Records::refused("line " + std::to_string(line) + ": text after a quoted field");
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          field += text[at++];
        }
      }
      record.fields.push_back(std::move(field));
      // After a comma another field follows even at the end of the text, so "a," gives two fields,
      // the second empty.
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      break;
    }
    // CR LF, LF or a lone CR each end one record and count as one line.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    ++line;
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace meridan
