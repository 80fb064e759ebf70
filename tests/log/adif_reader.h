// A reader of ADIF files written from the format's grammar alone, for the tests: an optional
// header (text, then fields, up to <EOH>) when the file does not begin with '<', then records
// of fields "<NAME:LENGTH[:TYPE]>DATA" ended by <EOR>; names in any case, text between
// fields ignored. Strict: a field without a length, data running past the end of the file or
// fields after the last <EOR> make the file unreadable.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::test_adif {

using Fields = std::map<std::string, std::string>;

struct AdifFile {
  bool ok = false;
  std::string error;
  Fields header;
  std::vector<Fields> records;
};

inline AdifFile read_adif(std::string_view text) {
  AdifFile file;
  std::size_t at = 0;
  bool in_header = !text.empty() && text[0] != '<';
  Fields fields;
  while (true) {
    const std::size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
      file.error = "a tag without its '>' at byte " + std::to_string(open);
      return file;
    }
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    std::string name(inside.substr(0, inside.find(':')));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    at = close + 1;
    if (name == "EOH" || name == "EOR") {
      if (name == "EOH") {
        if (!in_header) {
          file.error = "<EOH> outside a header";
          return file;
        }
        file.header = fields;
        in_header = false;
      } else {
        if (in_header) {
          file.error = "<EOR> inside the header";
          return file;
        }
        file.records.push_back(fields);
      }
      fields.clear();
      continue;
    }
    const std::size_t colon = inside.find(':');
    if (colon == std::string_view::npos) {
      file.error = "field " + name + " has no length";
      return file;
    }
    std::string_view length_text = inside.substr(colon + 1);
    length_text = length_text.substr(0, length_text.find(':'));
    if (length_text.empty()) {
      file.error = "field " + name + " has an empty length";
      return file;
    }
    std::size_t length = 0;
    for (const char c : length_text) {
      if (c < '0' || c > '9') {
        file.error = "field " + name + " has a length that is no number";
        return file;
      }
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    if (at + length > text.size()) {
      file.error = "field " + name + " runs past the end of the file";
      return file;
    }
    fields[name] = std::string(text.substr(at, length));
    at += length;
  }
  if (in_header) {
    file.error = "the header has no <EOH>";
    return file;
  }
  if (!fields.empty()) {
    file.error = "fields after the last <EOR>";
    return file;
  }
  file.ok = true;
  return file;
}

}  // namespace meridan::test_adif
