// The short name a station's label gets: at most a few characters, readable on the dial and
// typeable at SEARCH.
#pragma once

#include <string>
#include <string_view>

namespace meridan {

// The dial shows about six characters under a mark, and SEARCH finds names of at most six.
constexpr int kDefaultNameWidth = 6;
// A name of 7 characters of the 8 x 8 font fills the dial below a mark (rows 124-179).
constexpr int kMaxNameWidth = 7;

// The station's name (already folded to ASCII) cut to at most `width` capitals and digits:
//  1. Words are the runs of letters and digits; "R", "R." and "Radio" are the word RADIO and
//     "Int", "Int." and "Intl" the word INTERNATIONAL.
//  2. A name of the well-known broadcasters' table gives its abbreviation (Deutsche Welle ->
//     DW, China Radio Int. -> CRI), numbers after the name kept (China National Radio 11 ->
//     CNR11).
//  3. An abbreviation the schedule writes in brackets (Echo of Hope (VOH) -> VOH), or else
//     the first word written in capitals, other than RADIO, AM, FM, TV and the like, that
//     fits (BBC, NHK, KBS, WRMI, The Mighty KBC -> KBC), with a number that follows it
//     (CNR 1 -> CNR1), is the name.
//  4. Otherwise RADIO is dropped at the start and the end of the name (unless only numbers
//     would be left: Radio 1 -> RADIO1); when what is left, written without spaces, fits, it
//     is the name (R Japan -> JAPAN, Family Radio -> FAMILY, RFE/RL -> RFERL).
//  5. Otherwise, with at least three words, RADIO included and the fillers "the", "de",
//     "da", "del", "do", "du", "la", "le", "el", "and", "et", "y" left out, the initials
//     (Trans World Radio -> TWR, All India Radio -> AIR), numbers at the end kept whole.
//  6. Otherwise two words give the same share of each word's start (Reach Beyond -> REABEY),
//     one word loses its vowels from the end, never its first letter, and then its end
//     (R Thailand -> THALND, Vatican R -> VATICN).
// A well-known broadcaster's abbreviation is never the name of another station: when these
// rules give it to one, step 5 takes the initials of all words but the last and as much of
// the last as fits (Voice of Tajik -> VOTAJK).
// Empty when the name has no letter or digit.
std::string short_station_name(std::string_view station, int width);

// Which station a name means, for telling stations apart: its words as step 1 makes them,
// so that "R Romania Int." and "R. Romania Int'l" are one station, and for a well-known
// broadcaster its abbreviation, so that "Voice of America" and "VOA Radiogram" are one.
std::string station_identity(std::string_view station);

// Whether the name is the abbreviation of a broadcaster of the well-known table.
bool is_known_abbreviation(std::string_view name);

}  // namespace meridan
