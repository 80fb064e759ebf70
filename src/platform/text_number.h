// Reading the whole number at the start of a text the way the program's files and prompts
// always have: blanks and TABs skipped, an optional sign, then decimal digits.
#pragma once

#include <string_view>

namespace meridan {

// The number, 0 when there are no digits; a number beyond the range saturates at its edge.
long long leading_integer(std::string_view text);

}  // namespace meridan
