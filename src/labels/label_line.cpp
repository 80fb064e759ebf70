// Parsing and writing one line of a label database file.
#include "labels/label_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace meridan {

namespace {

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t';
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

// The token converted the standard way: the longest leading part that is a number, 0 when
// there is none. strtod stops at a NUL, as the token's text would end there.
double token_khz(std::string_view token) {
  // The usual token, digits with at most one point, converts the same either way (both round
  // correctly) and from_chars needs no copy: the others go to strtod, whose reading of signs,
  // exponents, hexadecimal, infinities and a part that is no number is the rule.
  int digits = 0;
  int points = 0;
  for (const char ch : token) {
    if (ch >= '0' && ch <= '9') {
      ++digits;
    } else if (ch == '.') {
      ++points;
    } else {
      digits = 0;
      break;
    }
  }
  if (digits > 0 && points <= 1) {
    double khz = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), khz);
    if (error == std::errc() && end == token.data() + token.size()) return khz;
  }
  const std::string text(token);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

std::optional<ParsedLabel> parse_label_line(std::string_view line) {
  std::size_t at = skip_blanks(line, 0);
  const std::size_t token_start = at;
  while (at < line.size() && !is_blank(line[at])) ++at;
  const double khz = token_khz(line.substr(token_start, at - token_start));
  at = skip_blanks(line, at);
  if (at == line.size() || line[at] != '"') return std::nullopt;
  ++at;
  const std::size_t close = line.find('"', at);
  std::string_view name =
      line.substr(at, close == std::string_view::npos ? line.size() - at : close - at);
  if (close == std::string_view::npos) {
    // The name ran to the line end; the line end itself is no part of it.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
  }
  return ParsedLabel{khz, std::string(name)};
}

std::string khz_text(double khz) {
  // "%f" of the largest double needs over 300 characters, so measure first.
  const int length = std::snprintf(nullptr, 0, "%f", khz);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%f", khz);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string label_file_line(double khz, std::string_view name) {
  std::string line = khz_text(khz);
  line += "\t\"";
  line += name;
  line += "\"\r\n";
  return line;
}

}  // namespace meridan
