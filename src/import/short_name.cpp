// Making a station's short name.
#include "import/short_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace meridan {

namespace {

struct Word {
  std::string text;  // capitals and digits
  bool capitals;     // written in capitals in the schedule (an abbreviation)
};

struct KnownStation {
  std::string_view words;  // the name's words as step 1 makes them, joined by one space
  std::string_view name;
};

// Broadcasters known by an abbreviation: a station of one of these names gets it (whether its
// initials give it or not), and no other station is ever given it. The names are the words
// step 1 makes, joined by one space; a station's name matches when it starts with them.
constexpr KnownStation kKnownStations[] = {
    {"DEUTSCHE WELLE", "DW"},
    {"RADIO FREE EUROPE RADIO LIBERTY", "RFERL"},
    {"RFE RL", "RFERL"},
    {"RADIO FREE EUROPE", "RFE"},
    {"VOICE OF AMERICA", "VOA"},
    {"CHINA RADIO INTERNATIONAL", "CRI"},
    {"VOICE OF KOREA", "VOK"},
    {"VOICE OF TURKEY", "VOT"},
    {"VOICE OF VIETNAM", "VOV"},
    {"RADIO FREE ASIA", "RFA"},
    {"RADIO FRANCE INTERNATIONALE", "RFI"},
    {"RADIO ROMANIA INTERNATIONAL", "RRI"},
    {"RADIO TAIWAN INTERNATIONAL", "RTI"},
    {"RADIO HABANA CUBA", "RHC"},
    {"RADIO HAVANA CUBA", "RHC"},
    {"RADIO EXTERIOR DE ESPANA", "REE"},
    {"TRANS WORLD RADIO", "TWR"},
    {"ADVENTIST WORLD RADIO", "AWR"},
    {"ALL INDIA RADIO", "AIR"},
    {"CHINA NATIONAL RADIO", "CNR"},
};

constexpr std::string_view kFillers[] = {"THE", "DE", "DA", "DEL", "DO", "DU",
                                         "LA",  "LE", "EL", "AND", "ET", "Y"};

constexpr std::string_view kRadio = "RADIO";

bool is_vowel(char ch) {
  return ch == 'A' || ch == 'E' || ch == 'I' || ch == 'O' || ch == 'U';
}

std::vector<Word> words_of(std::string_view station) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < station.size()) {
    if (!std::isalnum(static_cast<unsigned char>(station[at]))) {
      ++at;
      continue;
    }
    Word word{{}, true};
    while (at < station.size() &&
           (std::isalnum(static_cast<unsigned char>(station[at])) || station[at] == '\'')) {
      const char ch = station[at++];
      if (ch == '\'') continue;  // Int'l is one word
      if (std::islower(static_cast<unsigned char>(ch))) word.capitals = false;
      word.text += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    if (word.text == "R" || word.text == kRadio) {
      word = {std::string(kRadio), false};
    } else if (word.text == "INT" || word.text == "INTL") {
      word = {"INTERNATIONAL", false};
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<Word> without_fillers(const std::vector<Word>& words) {
  std::vector<Word> kept;
  for (const Word& word : words) {
    if (std::find(std::begin(kFillers), std::end(kFillers), word.text) == std::end(kFillers)) {
      kept.push_back(word);
    }
  }
  return kept;
}

std::string joined(const std::vector<Word>& words, std::string_view separator) {
  std::string text;
  for (const Word& word : words) {
    if (!text.empty()) text += separator;
    text += word.text;
  }
  return text;
}

// One word cut to the width: vowels go from the end backwards (the first letter stays),
// then the end.
std::string shortened(std::string word, std::size_t width) {
  for (std::size_t i = word.size(); word.size() > width && i-- > 1;) {
    if (is_vowel(word[i])) word.erase(i, 1);
  }
  if (word.size() > width) word.resize(width);
  return word;
}

bool is_number(const Word& word) {
  return std::all_of(word.text.begin(), word.text.end(),
                     [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; });
}

bool starts_with_words(std::string_view all, std::string_view words) {
  return all.starts_with(words) && (all.size() == words.size() || all[words.size()] == ' ');
}

// The broadcaster a station's words name: by its full name, or by its abbreviation written as
// the first word ("VOA Radiogram").
// `matched` is how much of `all` named it.
const KnownStation* known_station_of(const std::string& all, std::size_t& matched) {
  for (const KnownStation& known : kKnownStations) {
    for (const std::string_view form : {known.words, known.name}) {
      if (starts_with_words(all, form)) {
        matched = form.size();
        return &known;
      }
    }
  }
  return nullptr;
}

// Words in capitals that say what a station is, not which one.
constexpr std::string_view kNoAbbreviations[] = {"AM", "FM", "MW",  "SW", "LW",
                                                 "TV", "II", "III", "IV"};

bool may_be_abbreviation(const Word& word, std::size_t limit) {
  return word.capitals && word.text != kRadio && word.text.size() >= 2 &&
         word.text.size() <= limit && !is_number(word) &&
         std::find(std::begin(kNoAbbreviations), std::end(kNoAbbreviations), word.text) ==
             std::end(kNoAbbreviations);
}

// The abbreviation the schedule writes in brackets: "Echo of Hope (VOH)".
std::string bracketed_abbreviation(std::string_view station, std::size_t limit) {
  for (std::size_t open = station.find('('); open != std::string_view::npos;
       open = station.find('(', open + 1)) {
    const std::size_t close = station.find(')', open);
    if (close == std::string_view::npos) break;
    const std::vector<Word> inside = words_of(station.substr(open + 1, close - open - 1));
    if (inside.size() == 1 && may_be_abbreviation(inside.front(), limit)) {
      return inside.front().text;
    }
  }
  return {};
}

// The name by the rules from step 3 on; `initials` off leaves out step 5, for a station whose
// initials are another broadcaster's abbreviation.
std::string built_name(std::string_view station, const std::vector<Word>& words, std::size_t limit,
                       bool initials) {
  // In a name written all in capitals no word stands out as an abbreviation.
  const bool any_lower = std::any_of(station.begin(), station.end(), [](char ch) {
    return std::islower(static_cast<unsigned char>(ch)) != 0;
  });
  for (std::size_t i = 0; i < words.size() && (any_lower || words.size() == 1); ++i) {
    const Word& word = words[i];
    if (!may_be_abbreviation(word, limit)) continue;
    // A number right after the abbreviation stays with it (CNR 1 -> CNR1).
    if (i + 1 < words.size() && is_number(words[i + 1]) &&
        word.text.size() + words[i + 1].text.size() <= limit) {
      return word.text + words[i + 1].text;
    }
    return word.text;
  }

  std::vector<Word> core = words;
  const auto is_radio = [](const Word& word) { return word.text == kRadio; };
  while (core.size() > 1 && is_radio(core.front())) core.erase(core.begin());
  while (core.size() > 1 && is_radio(core.back())) core.pop_back();
  // A name that is nothing but Radio and a number keeps its Radio (Radio 1 -> RADIO1).
  if (std::none_of(core.begin(), core.end(), [](const Word& word) {
        return std::any_of(word.text.begin(), word.text.end(),
                           [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
      })) {
    core = words;
  }
  const std::string core_text = joined(core, "");
  if (core_text.size() <= limit) return core_text;

  std::vector<Word> significant = without_fillers(words);
  // Trailing numbers are kept whole after the initials (China National Radio 11 -> CNR11).
  std::string number;
  while (significant.size() > 1 && is_number(significant.back())) {
    number = significant.back().text + number;
    significant.pop_back();
  }
  if (significant.size() >= 3 && initials) {
    std::string letters;
    for (const Word& word : significant) letters += word.text.front();
    if (letters.size() + number.size() <= limit) return letters + number;
    if (letters.size() > limit) letters.resize(limit);
    return letters;
  }
  if (significant.size() >= 3) {
    // The initials of all words but the last, then as much of the last as fits
    // (Voice of Tajik -> VOTAJK).
    std::string letters;
    for (std::size_t i = 0; i + 1 < significant.size(); ++i) letters += significant[i].text[0];
    if (letters.size() + 1 < limit) {
      return letters + shortened(significant.back().text, limit - letters.size());
    }
  }
  const std::vector<Word> core_words = without_fillers(core);
  if (core_words.size() == 2) {
    // Each word its share of the width; a short word leaves the rest to the other.
    const std::string& one = core_words[0].text;
    const std::string& two = core_words[1].text;
    std::size_t first_length = std::min(one.size(), limit - limit / 2);
    const std::size_t second_length = std::min(two.size(), limit - first_length);
    first_length = std::min(one.size(), limit - second_length);
    return one.substr(0, first_length) + two.substr(0, second_length);
  }
  return shortened(core_words.size() == 1 ? core_words.front().text : core_text, limit);
}

// The broadcaster's abbreviation with the numbers that follow its name (China National Radio
// 11 -> CNR11); the abbreviation alone when other words follow.
std::string known_name(const KnownStation& known, std::string_view rest) {
  std::string number;
  for (const char ch : rest) {
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      number += ch;
    } else if (ch != ' ') {
      return std::string(known.name);
    }
  }
  return std::string(known.name) + number;
}

}  // namespace

std::string station_identity(std::string_view station) {
  const std::string all = joined(words_of(station), " ");
  std::size_t matched = 0;
  const KnownStation* known = known_station_of(all, matched);
  if (known == nullptr) return all;
  return "=" + known_name(*known, std::string_view(all).substr(matched));
}

bool is_known_abbreviation(std::string_view name) {
  return std::any_of(std::begin(kKnownStations), std::end(kKnownStations),
                     [name](const KnownStation& known) { return known.name == name; });
}

std::string short_station_name(std::string_view station, int width) {
  const auto limit = static_cast<std::size_t>(std::clamp(width, 1, kMaxNameWidth));
  const std::vector<Word> words = words_of(station);
  if (words.empty()) return {};

  const std::string all = joined(words, " ");
  std::size_t matched = 0;
  const KnownStation* known = known_station_of(all, matched);
  if (known != nullptr && known->name.size() <= limit) {
    std::string name = known_name(*known, std::string_view(all).substr(matched));
    return name.size() <= limit ? name : std::string(known->name);
  }
  std::string name = bracketed_abbreviation(station, limit);
  if (name.empty()) name = built_name(station, words, limit, true);
  // Another broadcaster's abbreviation is not this station's name.
  if (is_known_abbreviation(name) && (known == nullptr || known->name != name)) {
    name = built_name(station, words, limit, false);
    if (is_known_abbreviation(name)) name.clear();
  }
  return name;
}

}  // namespace meridan
