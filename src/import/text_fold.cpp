// Decoding schedule text and folding it to ASCII.
#include "import/text_fold.h"

#include <cstdint>

namespace meridan {

namespace {

// Base letters of U+00C0-U+00FF; '*' marks the few that fold to two letters, ' ' the signs.
constexpr std::string_view kLatin1Letters =
    "AAAAAA*CEEEEIIII"
    "DNOOOOO OUUUUY**"
    "aaaaaa*ceeeeiiii"
    "dnooooo ouuuuy*y";

// Base letters of U+0100-U+017F (Latin Extended-A); '*' marks IJ, ij, OE, oe.
constexpr std::string_view kExtendedALetters =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo**RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

struct WideFold {
  char32_t code;
  std::string_view text;
};

constexpr WideFold kTwoLetterFolds[] = {
    {0xC6, "AE"},  {0xDE, "TH"},  {0xDF, "ss"},  {0xE6, "ae"},  {0xFE, "th"},
    {0x132, "IJ"}, {0x133, "ij"}, {0x152, "OE"}, {0x153, "oe"},
};

// Windows-1252's printable characters in 0x80-0x9F, as code points; 0 where it has none.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool is_apostrophe(char32_t code) {
  return code == '\'' || code == '`' || code == 0x2018 || code == 0x2019 || code == 0xB4;
}

void append_folded(std::string& out, char32_t code) {
  if (is_apostrophe(code)) return;
  if (code >= 0x20 && code < 0x7F) {
    out += code == '"' ? ' ' : static_cast<char>(code);
    return;
  }
  for (const WideFold& fold : kTwoLetterFolds) {
    if (fold.code == code) {
      out += fold.text;
      return;
    }
  }
  if (code >= 0xC0 && code <= 0xFF) {
    out += kLatin1Letters[code - 0xC0];
  } else if (code >= 0x100 && code <= 0x17F) {
    out += kExtendedALetters[code - 0x100];
  } else if (code == 0x192) {
    out += 'f';
  } else if (code == 0x2013 || code == 0x2014) {
    out += '-';
  } else {
    out += ' ';
  }
}

// Length of the UTF-8 sequence starting at `at` and its code point; 0 when it is invalid.
std::size_t utf8_sequence(std::string_view bytes, std::size_t at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[at + i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no valid text.
  constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return 0;
  }
  return length;
}

}  // namespace

TextEncoding detect_encoding(std::string_view bytes) {
  bool multi_byte = false;
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t code = 0;
    const std::size_t length = utf8_sequence(bytes, at, code);
    if (length == 0) return TextEncoding::windows_1252;
    multi_byte = multi_byte || length > 1;
    at += length;
  }
  return multi_byte ? TextEncoding::utf8 : TextEncoding::windows_1252;
}

namespace {

// Calls on_code(char32_t) for each character of the text; an invalid UTF-8 byte is a space.
template <typename OnCode>
void decode(std::string_view text, TextEncoding encoding, OnCode&& on_code) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    char32_t code = byte;
    std::size_t length = 1;
    if (encoding == TextEncoding::utf8) {
      length = utf8_sequence(text, at, code);
      if (length == 0) {
        code = ' ';
        length = 1;
      }
    } else if (byte >= 0x80 && byte < 0xA0) {
      code = kWindows1252High[byte - 0x80];
    }
    on_code(code);
    at += length;
  }
}

void append_utf8(std::string& out, char32_t code) {
  const auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string fold_to_ascii(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  decode(text, encoding, [&out](char32_t code) { append_folded(out, code); });
  return out;
}

std::string to_utf8(std::string_view text, TextEncoding encoding) {
  std::string out;
  out.reserve(text.size());
  decode(text, encoding, [&out](char32_t code) {
    // The C0 and C1 controls, and the holes of Windows-1252, have no place in a name.
    append_utf8(
        out, code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) ? char32_t{' '} : code);
  });
  return out;
}

}  // namespace meridan
