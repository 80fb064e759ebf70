// Schedule text in Windows-1252, Latin-1 or UTF-8 turned into plain ASCII for the dial font,
// or into UTF-8 where it is kept as written.
#pragma once

#include <string>
#include <string_view>

namespace meridan {

enum class TextEncoding { windows_1252, utf8 };

// UTF-8 when the bytes hold at least one multi-byte sequence and no invalid one (a file
// written in Windows-1252 with accents almost never passes); Windows-1252 otherwise.
TextEncoding detect_encoding(std::string_view bytes);

// The text in printable ASCII: accented letters lose their accents (é -> e, ß -> ss, Œ -> OE),
// apostrophes are dropped (Int'l -> Intl), double quotes, control characters and anything
// else without a plain form become spaces.
std::string fold_to_ascii(std::string_view text, TextEncoding encoding);

// The text as it is written, in UTF-8: control characters and invalid bytes become spaces.
std::string to_utf8(std::string_view text, TextEncoding encoding);

}  // namespace meridan
