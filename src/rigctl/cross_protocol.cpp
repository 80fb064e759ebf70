// Recognising HTTP request and header lines.
#include "rigctl/cross_protocol.h"

#include <array>

namespace meridan {

namespace {

constexpr std::array<std::string_view, 9> kMethods{
    "GET ", "POST ", "PUT ", "HEAD ", "DELETE ", "OPTIONS ", "PATCH ", "CONNECT ", "TRACE ",
};

bool is_token_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool looks_like_http(std::string_view line) {
  for (std::string_view method : kMethods) {
    if (line.substr(0, method.size()) == method) return true;
  }
  // "Name:" at the very start, a name of two or more letters, digits and dashes: no command
  // of the protocol looks like that (they are one character, or a backslash and a name).
  std::size_t end = 0;
  while (end < line.size() && is_token_char(line[end])) ++end;
  return end >= 2 && end < line.size() && line[end] == ':' &&
         (end + 1 == line.size() || line[end + 1] == ' ' || line[end + 1] == '\t');
}

}  // namespace meridan
