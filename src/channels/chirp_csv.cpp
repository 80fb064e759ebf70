// The mapping of a channel's settings to a CHIRP CSV line and back.
#include "channels/chirp_csv.h"

#include <cstdio>
#include <optional>

#include "channels/channel_settings.h"
#include "channels/csv_records.h"
#include "link/receiver_facts.h"
#include "platform/csv_field.h"

namespace meridan {

namespace {

// Turns stored channels into CHIRP CSV text and back. Export decodes a channel's commands into
// ChannelSettings and writes them as one line; import splits the text into records, finds its
// columns by header name, rebuilds the settings and encodes them into commands. Both directions
// use the same bandwidth, AGC and attenuator word tables, where a word's position is the setting's
// value, so reordering a table changes what existing files mean. Faults are collected line by
// line, so the caller must look at them before using the channels.
constexpr std::string_view kCommentPrefix = "meridan:";
constexpr int kFaxMode = 6;
constexpr std::string_view kFaxStandIn = "USB";  // what CHIRP is told a FAX channel is

// CHIRP's mode names that stand for a mode button (the narrow and reversed kinds count as
// their button's mode); D6, FAX, has none.
struct ChirpMode {
  std::string_view name;
  int mode;
};
// The numbers are those chirp_line uses to index kReceiverModes, so the two must stay in step.
// Variants do not survive a round trip: a CWR line is read as mode 1 and goes out again under that
// mode's one name.
constexpr ChirpMode kChirpModes[] = {
    {"RTTY", 0}, {"CW", 1},  {"USB", 2},  {"LSB", 3}, {"AM", 4},  {"FM", 5},  {"RTTYR", 0},
    {"CWR", 1},  {"NCW", 1}, {"NCWR", 1}, {"NAM", 4}, {"NFM", 5}, {"WFM", 5},
};

// The AGC switch's words for G0, G1, G2.
constexpr std::string_view kAgcWords[] = {"SLOW", "FAST", "OFF"};
constexpr std::string_view kAttenuatorWords[] = {"OFF", "ON"};

// Integer arithmetic keeps every hertz, and the zero padding keeps the place value: 7005000 Hz
// gives 7 and 5000, written "7.005000" rather than "7.5000".
std::string frequency_text(long long hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
  return text;
}

// Each word brings its own leading space, so the prefix joins without one: AGC 1 alone gives
// "meridan: agc=FAST". The optionals are tested for presence, not value, so a setting of 0 is
// still written.
std::string comment_text(const ChannelSettings& s) {
  std::string words;
  const auto add = [&words](std::string_view key, std::string_view value) {
    words += ' ';
    words += key;
    words += '=';
    words += value;
  };
  if (s.mode == kFaxMode) add("mode", kReceiverModes[kFaxMode].name);
  if (s.bandwidth) add("bw", kReceiverBandwidths[static_cast<std::size_t>(*s.bandwidth)].name);
  if (s.agc) add("agc", kAgcWords[*s.agc]);
  if (s.attenuator) add("att", kAttenuatorWords[*s.attenuator]);
  return words.empty() ? std::string() : std::string(kCommentPrefix) + words;
}

std::string chirp_line(int number, const ChannelSettings& s) {
  const std::string_view mode =
      s.mode == kFaxMode ? kFaxStandIn : kReceiverModes[static_cast<std::size_t>(s.mode)].name;
  // The order must match kChirpHeader's 21 columns one for one, since nothing here ties a value to
  // its title. Columns that the settings have no value for get fixed text.
  const std::string fields[] = {std::to_string(number),
                                "",
                                frequency_text(s.hz),
                                "",
                                "0.000000",
                                "",
                                "88.5",
                                "88.5",
                                "023",
                                "NN",
                                "023",
                                "Tone->Tone",
                                std::string(mode),
                                "5.00",
                                "",
                                "",
                                comment_text(s),
                                "",
                                "",
                                "",
                                ""};
  std::string line;
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) line += ',';
    line += csv_field(fields[i]);
  }
  return line + "\r\n";
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Empty text and signs give false, so text that passes holds nothing std::stoi or std::stoll could
// reject except too many digits; callers limit the length for that.
bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// CHIRP's frequency forms: MHz with up to six decimals ("7.100000", "7.1", "7"), or with
// " MHz" after it.
Result<long long> parse_frequency(std::string_view text) {
  text = trimmed(text);
  if (text.ends_with(" MHz")) text = trimmed(text.substr(0, text.size() - 4));
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // One side of the point may be missing ("7." or ".5") but not both. A second point lands in the
  // fraction and fails the digit test. More than six decimals are refused, not rounded, and six
  // whole digits at most keep the sum far inside long long.
  if ((!whole.empty() && !all_digits(whole)) || (!fraction.empty() && !all_digits(fraction)) ||
      (whole.empty() && fraction.empty()) || fraction.size() > 6 || whole.size() > 6) {
    return Result<long long>::refused("\"" + std::string(text) + "\" is no frequency in MHz");
  }
  long long hz = whole.empty() ? 0 : std::stoll(std::string(whole)) * 1000000;
  // The first decimal is worth 100000 Hz and each next one a tenth of that: "14.07" gives 14000000
  // + 0 + 7 * 10000 = 14070000.
  long long scale = 100000;
  for (const char c : fraction) {
    hz += (c - '0') * scale;
    scale /= 10;
  }
  return receiver_frequency(hz);
}

// The position found is the setting's value, and the match is exact, so "fast" is not FAST.
template <std::size_t N>
std::optional<int> word_index(const std::string_view (&words)[N], std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == word) return static_cast<int>(i);
  }
  return std::nullopt;
}

template <typename Table>
std::optional<int> name_index(const Table& table, std::string_view word) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].name == word) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The settings the comment's "meridan:" words give, into s; a fault's reason, or empty.
std::string read_comment(std::string_view comment, ChannelSettings& s, bool& fax) {
  comment = trimmed(comment);
  if (!comment.starts_with(kCommentPrefix)) return {};  // a comment of the listener's own
  comment.remove_prefix(kCommentPrefix.size());
  // Trimming before the test means that the word taken below is never empty, so each pass shortens
  // the comment and the loop ends.
  while (!(comment = trimmed(comment)).empty()) {
    const std::string_view word = comment.substr(0, comment.find(' '));
    comment.remove_prefix(word.size());
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
    std::optional<int> index;
    // Only noted here, because the caller holds it against the Mode column before it changes the
    // mode.
    if (key == "mode" && value == kReceiverModes[kFaxMode].name) {
      fax = true;
      continue;
    }
    // An unknown value leaves index empty, so the chain falls through to the refusal. When a key
    // comes twice, the later word wins.
    if (key == "bw" && (index = name_index(kReceiverBandwidths, value))) {
      s.bandwidth = index;
    } else if (key == "agc" && (index = word_index(kAgcWords, value))) {
      s.agc = index;
    } else if (key == "att" && (index = word_index(kAttenuatorWords, value))) {
      s.attenuator = index;
    } else {
      return "the comment's \"" + std::string(word) +
             "\" is none of mode=FAX, bw=WIDE|INTER|NARROW|AUX, agc=SLOW|FAST|OFF, att=OFF|ON";
    }
  }
  return {};
}

}  // namespace

ChirpExport chirp_csv_text(const StoredChannels& channels) {
  ChirpExport out;
  out.text = std::string(kChirpHeader) + "\r\n";
  for (const auto& [number, commands] : channels) {
    const Result<ChannelSettings> settings = decode_channel(commands);
    if (!settings) {
      out.faults.push_back("channel " + std::to_string(number) + ": " + settings.reason());
      continue;
    }
    out.text += chirp_line(number, *settings);
  }
  return out;
}

ChirpImport read_chirp_csv(std::string_view text) {
  ChirpImport in;
  const auto records = read_csv_records(text);
  if (!records) {
    in.faults.push_back(records.reason());
    return in;
  }
  if (records->empty()) {
    in.faults.push_back("line 1: the file is empty, without CHIRP's header");
    return in;
  }
  const std::vector<std::string>& header = records->front().fields;
  const auto column = [&header](std::string_view name) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    return std::nullopt;
  };
  const auto location = column("Location");
  const auto frequency = column("Frequency");
  const auto mode = column("Mode");
  const auto comment = column("Comment");
  const auto name = column("Name");
  for (const auto& [found, title] :
       {std::pair{location, "Location"}, {frequency, "Frequency"}, {mode, "Mode"}}) {
    if (!found) in.faults.push_back(std::string("line 1: the header has no column ") + title);
  }
  // The dereferences of location, frequency and mode below rely on this return.
  if (!in.faults.empty()) return in;
  std::map<int, int> lines_of;  // channel -> the line that gave it
  for (std::size_t r = 1; r < records->size(); ++r) {
    const CsvRecord& record = (*records)[r];
    const std::string at = "line " + std::to_string(record.line) + ": ";
    if (record.fields.size() == 1 && trimmed(record.fields[0]).empty()) continue;  // blank
    // Short lines are refused so that every column index found in the header is valid for the
    // record; extra fields are ignored.
    if (record.fields.size() < header.size()) {
      in.faults.push_back(at + std::to_string(record.fields.size()) + " fields, the header has " +
                          std::to_string(header.size()));
      continue;
    }
    const std::string_view number_text = trimmed(record.fields[*location]);
    // Three digits at most keep std::stoi in range: "007" is channel 7, while "-5" and "0007"
    // become -1 and are refused.
    const int number = all_digits(number_text) && number_text.size() <= 3
                           ? std::stoi(std::string(number_text))
                           : -1;
    if (number < 0 || number >= 200) {
      in.faults.push_back(at + "the location \"" + std::string(number_text) +
                          "\" is no MERIDAN channel, which are 0 to 199");
      continue;
    }
    if (const auto earlier = lines_of.find(number); earlier != lines_of.end()) {
      in.faults.push_back(at + "channel " + std::to_string(number) + " again, after line " +
                          std::to_string(earlier->second));
      continue;
    }
    // Noted before the other checks, so a second line for the channel is reported as a repeat even
    // when this one turns out faulty.
    lines_of[number] = record.line;
    ChannelSettings settings;
    const Result<long long> hz = parse_frequency(record.fields[*frequency]);
    if (!hz) {
      in.faults.push_back(at + hz.reason());
      continue;
    }
    settings.hz = *hz;
    const std::string_view mode_name = trimmed(record.fields[*mode]);
    std::optional<int> button;
    for (const ChirpMode& m : kChirpModes) {
      if (m.name == mode_name) button = m.mode;
    }
    if (!button) {
      in.faults.push_back(at + "the mode \"" + std::string(mode_name) +
                          "\" is none the receiver has (RTTY, CW, USB, LSB, AM, FM)");
      continue;
    }
    settings.mode = *button;
    bool fax = false;
    if (comment) {
      if (const std::string fault = read_comment(record.fields[*comment], settings, fax);
          !fault.empty()) {
        in.faults.push_back(at + fault);
        continue;
      }
    }
    // FAX holds while the Mode column still says what a FAX channel is exported as.
    if (fax && mode_name == kFaxStandIn) settings.mode = kFaxMode;
    if (name && !trimmed(record.fields[*name]).empty()) ++in.names;
    in.channels[number] = encode_channel(settings);
  }
  // A header followed by nothing but blank lines ends here; it is reported only when no other
  // fault explains the lack of channels.
  if (in.faults.empty() && in.channels.empty()) {
    in.faults.push_back("line 2: the file holds no channels");
  }
  return in;
}

}  // namespace meridan
