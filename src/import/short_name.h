// The short name a station's label gets: at most a few characters, readable on the dial and
// typeable at SEARCH.
#pragma once

#include <string>
#include <string_view>

namespace meridan {

// The dial shows about six characters under a mark, and SEARCH finds names of at most six.
constexpr int kDefaultNameWidth = 6;
constexpr int kMaxNameWidth = 20;  // keeps every label line well within the line length

// The station's name (already folded to ASCII) cut to at most `width` capitals and digits:
//  1. Words are the runs of letters and digits; "R", "R." and "Radio" are the word RADIO and
//     "Int", "Int." and "Intl" the word INTERNATIONAL.
//  2. A name of the known-stations table gives its abbreviation (Deutsche Welle -> DW).
//  3. A first word written in capitals, other than RADIO, that fits (BBC, NHK, KBS, WRMI,
//     CNR1) is the name.
//  4. Otherwise RADIO is dropped at the start and the end of the name (unless only numbers
//     would be left: Radio 1 -> RADIO1); when what is left, written without spaces, fits, it
//     is the name (R Japan -> JAPAN, Family Radio -> FAMILY, RFE/RL -> RFERL).
//  5. Otherwise, with at least three words, RADIO included and the fillers "the", "de",
//     "da", "del", "do", "du", "la", "le", "el", "and", "et", "y" left out, the initials
//     (Voice of America -> VOA, R Free Asia -> RFA, China Radio Int. -> CRI,
//     R Exterior de Espana -> REE).
//  6. Otherwise two words give the same share of each word's start (Reach Beyond -> REABEY),
//     one word loses its vowels from the end, never its first letter, and then its end
//     (R Thailand -> THALND, Vatican R -> VATICN).
// Empty when the name has no letter or digit.
std::string short_station_name(std::string_view station, int width);

}  // namespace meridan
