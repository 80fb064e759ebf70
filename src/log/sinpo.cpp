// Checking a typed SINPO code.
#include <cctype>

#include "log/reception.h"

namespace meridan {

Result<std::optional<std::string>> parse_sinpo(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Success with an empty optional, which a caller must tell apart from a refusal.
  if (text.empty()) return std::optional<std::string>();
  for (const char c : text) {
    // The cast matters because isdigit is undefined for a negative char, such as a UTF-8 byte. A
    // space between digits is refused here too.
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      return Result<std::optional<std::string>>::refused("A SINPO code is digits only.");
    }
  }
  // All characters are digits by now, so the size is a digit count: "4544" is told "not 4".
  if (text.size() != 5) {
    return Result<std::optional<std::string>>::refused("A SINPO code has five digits, not " +
                                                       std::to_string(text.size()) + ".");
  }
  for (const char c : text) {
    // The first digit out of range is the one named: "45964" is told about the 9.
    if (c < '1' || c > '5') {
      return Result<std::optional<std::string>>::refused(
          std::string("Each SINPO digit is 1 to 5, not ") + c + ".");
    }
  }
  return std::optional<std::string>(std::string(text));
}

}  // namespace meridan
