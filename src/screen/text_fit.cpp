// Cutting texts to the cells of a field.
#include "screen/text_fit.h"

namespace meridan {

namespace {

constexpr std::string_view kMissing = "...";

bool separator(char c) {
  return c == ' ' || c == ',';
}

}  // namespace

std::string cut_at_word(std::string_view text, std::size_t cells) {
  if (text.size() <= cells) return std::string(text);
  // The cut falls inside a word unless the first character past the field separates words.
  std::size_t end = cells;
  if (!separator(text[end])) {
    while (end > 0 && !separator(text[end - 1])) --end;
  }
  while (end > 0 && separator(text[end - 1])) --end;
  if (end == 0) end = cells;  // one word longer than the field
  return std::string(text.substr(0, end));
}

std::string shortened(std::string_view text, std::size_t cells) {
  if (text.size() <= cells) return std::string(text);
  if (cells <= kMissing.size()) return std::string(text.substr(0, cells));
  const std::size_t room = cells - kMissing.size();
  std::string cut = cut_at_word(text, room);
  // A long word (a path) would take most of what can be shown with it: cut inside it instead.
  if (cut.size() < room / 2) cut = std::string(text.substr(0, room));
  return cut + std::string(kMissing);
}

}  // namespace meridan
