// One field of a CSV line as RFC 4180 writes it: quoted when it holds a comma, a double quote
// or a line break, its double quotes doubled.
#pragma once

#include <string>
#include <string_view>

namespace meridan {

inline std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace meridan
