// The leading decimal number of a text.
#include "platform/text_number.h"

#include <climits>

namespace meridan {

long long leading_integer(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    // The test comes before the multiplication, because signed overflow is undefined: value * 10 +
    // digit fits exactly when value is at most (LLONG_MAX - digit) / 10. Once at LLONG_MAX, the
    // value stays there whatever digits follow.
    value = value > (LLONG_MAX - digit) / 10 ? LLONG_MAX : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace meridan
