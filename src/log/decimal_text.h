// Whole numbers of small units written in a larger one, without trailing zeros.
#pragma once

#include <string>

namespace meridan {

// value / 10^decimals in decimal, trailing zeros of the fraction dropped: (5975000, 6) is
// "5.975", (14230500, 3) "14230.5", (7000000, 6) "7".
inline std::string decimal_text(long long value, int decimals) {
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string fraction;
  for (int i = 0; i < decimals; ++i) {
    fraction.insert(fraction.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = (negative ? "-" : "") + std::to_string(magnitude);
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace meridan
