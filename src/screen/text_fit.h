// Fitting a text into a field of text cells: cut at the last word boundary that fits, or
// shortened with a mark that says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace meridan {

// The text when it fits in `cells`; otherwise its longest beginning that fits and ends at a
// word's end (the separators before the cut, spaces and commas, dropped with it); a first word
// longer than the field is cut at the field's end.
std::string cut_at_word(std::string_view text, std::size_t cells);

// The text when it fits in `cells`; otherwise cut at a word (as cut_at_word) with room left
// for "..." after it, which says that something is missing. When that would leave more than
// half of the room empty (a long word such as a path), the cut falls inside the word.
std::string shortened(std::string_view text, std::size_t cells);

}  // namespace meridan
