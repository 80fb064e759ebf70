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

// Stations better known by an abbreviation that their initials do not give.
constexpr KnownStation kKnownStations[] = {
    {"DEUTSCHE WELLE", "DW"},
    {"RADIO FREE EUROPE RADIO LIBERTY", "RFERL"},
    {"RADIO FREE EUROPE", "RFE"},
    {"VOICE OF AMERICA", "VOA"},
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

}  // namespace

std::string short_station_name(std::string_view station, int width) {
  const auto limit = static_cast<std::size_t>(std::clamp(width, 1, kMaxNameWidth));
  std::vector<Word> words = words_of(station);
  if (words.empty()) return {};

  const std::string all = joined(words, " ");
  for (const KnownStation& known : kKnownStations) {
    if (all == known.words && known.name.size() <= limit) return std::string(known.name);
  }

  const Word& first = words.front();
  // In a name written all in capitals no word stands out as an abbreviation.
  const bool any_lower = std::any_of(station.begin(), station.end(), [](char ch) {
    return std::islower(static_cast<unsigned char>(ch)) != 0;
  });
  if (first.capitals && first.text != kRadio && first.text.size() >= 2 &&
      first.text.size() <= limit && (any_lower || words.size() == 1)) {
    return first.text;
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

  const std::vector<Word> significant = without_fillers(words);
  if (significant.size() >= 3) {
    std::string initials;
    for (const Word& word : significant) initials += word.text.front();
    if (initials.size() > limit) initials.resize(limit);
    return initials;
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

}  // namespace meridan
