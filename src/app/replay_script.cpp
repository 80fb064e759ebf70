// Parsing of replay scripts: words separated by single spaces, TEXT the rest of the line.
#include "app/replay_script.h"

#include <charconv>

#include "platform/calendar.h"
#include "platform/key_names.h"

namespace meridan {

namespace {

// Splits off the next word (up to a single space). Returns false at the end of the line.
bool next_word(std::string_view& rest, std::string_view& word) {
  // The line is used up here, which is also how a command with too few words fails. Only one space
  // is taken after a word, so a doubled space gives an empty word: "move 1  2" yields "1" and "",
  // leaves "2" in `rest`, and is refused because something is left over.
  if (rest.empty()) return false;
  const std::size_t space = rest.find(' ');
  word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return true;
}

// A whole number from low to high, a leading '+' allowed.
std::optional<int> to_int(std::string_view word, int low, int high) {
  // Checked first because the sign test below reads the first character.
  if (word.empty()) return std::nullopt;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  // from_chars accepts a minus sign but not a plus, so the plus is stepped over by hand.
  if (*first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // `end` must reach the end of the word, so "12x" is refused although 12 was read. A number too
  // large for an int comes back as an error code, not as a wrapped value.
  if (ec != std::errc{} || end != last || value < low || value > high) return std::nullopt;
  return value;
}

// 0 for "left", 1 for "right".
std::optional<int> to_button(std::string_view word) {
  if (word == "left") return 0;
  if (word == "right") return 1;
  return std::nullopt;
}

struct ClockTime {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// "hh:mm:ss".
std::optional<ClockTime> parse_clock(std::string_view word) {
  // The length is tested first, which makes the fixed positions below valid. Hours therefore need
  // their leading zero: "9:05:00" has seven characters and is refused.
  if (word.size() != 8 || word[2] != ':' || word[5] != ':') return std::nullopt;
  const auto hours = to_int(word.substr(0, 2), 0, kHoursPerDay - 1);
  const auto minutes = to_int(word.substr(3, 2), 0, kMinutesPerHour - 1);
  const auto seconds = to_int(word.substr(6, 2), 0, kSecondsPerMinute - 1);
  if (!hours || !minutes || !seconds) return std::nullopt;
  return ClockTime{*hours, *minutes, *seconds};
}

// Puts a parsed value into its field of the command; false when there is none.
template <typename T>
bool put(const std::optional<T>& value, T& field) {
  // The field keeps its default when there is no value, and the false result ends the && chain the
  // call stands in.
  if (!value) return false;
  field = *value;
  return true;
}

// "YYYY-MM-DD", a day that the calendar has.
bool put_date(std::string_view word, ScriptCommand& cmd) {
  if (word.size() != 10 || word[4] != '-' || word[7] != '-') return false;
  const auto year = to_int(word.substr(0, 4), 1, 9999);
  const auto month = to_int(word.substr(5, 2), 1, kMonthsPerYear);
  const auto day = to_int(word.substr(8, 2), 1, kLongestMonth);
  if (!year || !month || !day) return false;
  // Century years are leap only when 400 divides them: 1900 is not, so 1900-02-29 gets a length of
  // 28 and is refused.
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  const int length =
      *month == 2 && !leap ? 28 : kMonthLengths[static_cast<std::size_t>(*month - 1)];
  if (*day > length) return false;
  // Written only once the whole date has passed, so a refused one leaves the command as it was.
  cmd.a = *year;
  cmd.b = *month;
  cmd.c = *day;
  return true;
}

bool put_clock(const std::optional<ClockTime>& time, ScriptCommand& cmd) {
  if (!time) return false;
  cmd.a = time->hours;
  cmd.b = time->minutes;
  cmd.c = time->seconds;
  return true;
}

constexpr int kCoordinateLimit = 100000;

}  // namespace

// The first word picks a branch, which sets the operation, fills the fields it uses and leaves its
// verdict in `ok`; the check after the branches turns a false verdict into the one "malformed"
// message. A field may already be filled when a line is refused, but the command is then dropped.
Result<std::optional<ScriptCommand>> parse_script_line(std::string_view line, int number) {
  using Refused = Result<std::optional<ScriptCommand>>;
  // A script with CRLF line ends would otherwise carry the '\r' into the last word or the TEXT.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // An accepted result holding an empty optional, which parse_script tells apart from a refusal.
  if (line.empty() || line.front() == '#') return std::optional<ScriptCommand>();
  ScriptCommand cmd;
  cmd.line = number;
  std::string_view rest = line;
  std::string_view word;
  next_word(rest, word);
  const std::string_view name = word;
  bool ok = false;
  // Takes words from `rest` in the order given and stops at the first one missing. Callers test
  // `rest.empty()` only afterwards, since that is when it shows surplus words.
  auto words = [&](auto&&... out) { return (next_word(rest, out) && ...); };
  std::string_view w1, w2, w3;

  if (name == "clock") {
    cmd.op = ScriptOp::clock;
    ok = words(w1) && rest.empty() && put_clock(parse_clock(w1), cmd);
  } else if (name == "date") {
    cmd.op = ScriptOp::date;
    ok = words(w1) && rest.empty() && put_date(w1, cmd);
  } else if (name == "start") {
    cmd.op = ScriptOp::start;
    // "start " with a trailing space also leaves `rest` empty; comparing the lengths refuses it.
    ok = rest.empty() && line.size() == name.size();
  } else if (name == "move") {
    cmd.op = ScriptOp::move;
    ok = words(w1, w2) && rest.empty() &&
         put(to_int(w1, -kCoordinateLimit, kCoordinateLimit), cmd.a) &&
         put(to_int(w2, -kCoordinateLimit, kCoordinateLimit), cmd.b);
  } else if (name == "press" || name == "release") {
    cmd.op = name == "press" ? ScriptOp::press : ScriptOp::release;
    ok = words(w1) && rest.empty() && put(to_button(w1), cmd.button);
  } else if (name == "click") {
    cmd.op = ScriptOp::click;
    ok = words(w1, w2, w3) && rest.empty() && put(to_button(w1), cmd.button) &&
         put(to_int(w2, -kCoordinateLimit, kCoordinateLimit), cmd.a) &&
         put(to_int(w3, -kCoordinateLimit, kCoordinateLimit), cmd.b);
  } else if (name == "type") {
    cmd.op = ScriptOp::type;
    cmd.text = std::string(rest);
    ok = line.size() > name.size();  // "type" needs its space; TEXT may be empty
  } else if (name == "escape") {
    // Bare, or with the TEXT typed before Escape.
    cmd.op = ScriptOp::escape;
    cmd.text = std::string(rest);
    ok = true;
  } else if (name == "pass") {
    cmd.op = ScriptOp::pass;
    cmd.a = 1;
    // Bare "pass" keeps the count of 1 set above. Any longer line must give a count, and 0 is
    // accepted.
    ok = line.size() == name.size() ||
         (words(w1) && rest.empty() && put(to_int(w1, 0, 100000000), cmd.a));
  } else if (name == "expect-serial") {
    cmd.op = ScriptOp::expect_serial;
    cmd.text = std::string(rest);
    ok = true;
  } else if (name == "expect-pixel") {
    cmd.op = ScriptOp::expect_pixel;
    ok = words(w1, w2, w3) && rest.empty() && put(to_int(w1, 0, 639), cmd.a) &&
         put(to_int(w2, 0, 479), cmd.b) && put(to_int(w3, 0, 15), cmd.c);
  } else if (name == "expect-text") {
    cmd.op = ScriptOp::expect_text;
    // What remains after row and column is the text, spaces included, so `rest` is not required to
    // be empty and is copied only after both words are taken.
    ok = words(w1, w2) && put(to_int(w1, 1, 30), cmd.a) && put(to_int(w2, 1, 80), cmd.b);
    cmd.text = std::string(rest);
  } else if (name == "key") {
    cmd.op = ScriptOp::key;
    const auto key = parse_key_name(rest);
    ok = line.size() > name.size() && key.has_value();
    if (key) cmd.key = *key;
  } else if (name == "expect-find" || name == "expect-no") {
    cmd.op = name == "expect-find" ? ScriptOp::expect_find : ScriptOp::expect_no;
    cmd.text = std::string(rest);
    // Unlike "type", these need some text to look for.
    ok = !cmd.text.empty();
  } else if (name == "window") {
    cmd.op = ScriptOp::window;
    ok = words(w1) && rest.empty() && (w1 == "main" || w1 == "list");
    cmd.a = w1 == "list" ? 1 : 0;
  } else if (name == "snap") {
    cmd.op = ScriptOp::snap;
    cmd.text = std::string(rest);
    ok = !cmd.text.empty();
  } else {
    // Returns at once, so that an unknown name is reported as such and not as a malformed command.
    return Refused::refused("unknown command \"" + std::string(name) + "\"");
  }
  if (!ok) return Refused::refused("malformed command \"" + std::string(line) + "\"");
  return std::optional(std::move(cmd));
}

std::optional<KeyPress> parse_key_name(std::string_view name) {
  return key_of_name(name);
}

Script parse_script(std::string_view text) {
  Script script;
  int number = 0;
  // The test on `number` lets an empty script through once, as a single blank line that adds no
  // command.
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const auto parsed = parse_script_line(line, number);
    if (!parsed) {
      // Parsing ends at the first bad line; the commands before it stay in the script beside the
      // error, so a caller has to look at `error` before running them.
      script.error = ScriptError{number, parsed.reason()};
      break;
    }
    // The outer result is known to be accepted here; the inner optional is empty for blank and
    // comment lines.
    if (*parsed) script.commands.push_back(**parsed);
    // A newline at the very end of the script does not start another line.
    if (text.empty()) break;
  }
  return script;
}

}  // namespace meridan
