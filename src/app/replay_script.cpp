// Parsing of replay scripts: words separated by single spaces, TEXT the rest of the line.
#include "app/replay_script.h"

#include <charconv>

namespace meridan {

namespace {

// Splits off the next word (up to a single space). Returns false at the end of the line.
bool next_word(std::string_view& rest, std::string_view& word) {
  if (rest.empty()) return false;
  const std::size_t space = rest.find(' ');
  word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return true;
}

bool to_int(std::string_view word, int& value, int low, int high) {
  if (word.empty()) return false;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc{} && end == last && value >= low && value <= high;
}

bool to_button(std::string_view word, int& button) {
  if (word == "left") {
    button = 0;
    return true;
  }
  if (word == "right") {
    button = 1;
    return true;
  }
  return false;
}

bool parse_clock(std::string_view word, ScriptCommand& cmd) {
  if (word.size() != 8 || word[2] != ':' || word[5] != ':') return false;
  return to_int(word.substr(0, 2), cmd.a, 0, 23) && to_int(word.substr(3, 2), cmd.b, 0, 59) &&
         to_int(word.substr(6, 2), cmd.c, 0, 59);
}

constexpr int kCoordinateLimit = 100000;

}  // namespace

std::optional<ScriptCommand> parse_script_line(std::string_view line, int number,
                                               std::optional<ScriptError>& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return std::nullopt;
  ScriptCommand cmd;
  cmd.line = number;
  std::string_view rest = line;
  std::string_view word;
  next_word(rest, word);
  const std::string_view name = word;
  bool ok = false;
  auto words = [&](auto&&... out) { return (next_word(rest, out) && ...); };
  std::string_view w1, w2, w3;

  if (name == "clock") {
    cmd.op = ScriptOp::clock;
    ok = words(w1) && rest.empty() && parse_clock(w1, cmd);
  } else if (name == "start") {
    cmd.op = ScriptOp::start;
    ok = rest.empty() && line.size() == name.size();
  } else if (name == "move") {
    cmd.op = ScriptOp::move;
    ok = words(w1, w2) && rest.empty() && to_int(w1, cmd.a, -kCoordinateLimit, kCoordinateLimit) &&
         to_int(w2, cmd.b, -kCoordinateLimit, kCoordinateLimit);
  } else if (name == "press" || name == "release") {
    cmd.op = name == "press" ? ScriptOp::press : ScriptOp::release;
    ok = words(w1) && rest.empty() && to_button(w1, cmd.button);
  } else if (name == "click") {
    cmd.op = ScriptOp::click;
    ok = words(w1, w2, w3) && rest.empty() && to_button(w1, cmd.button) &&
         to_int(w2, cmd.a, -kCoordinateLimit, kCoordinateLimit) &&
         to_int(w3, cmd.b, -kCoordinateLimit, kCoordinateLimit);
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
    ok = line.size() == name.size() ||
         (words(w1) && rest.empty() && to_int(w1, cmd.a, 0, 100000000));
  } else if (name == "expect-serial") {
    cmd.op = ScriptOp::expect_serial;
    cmd.text = std::string(rest);
    ok = true;
  } else if (name == "expect-pixel") {
    cmd.op = ScriptOp::expect_pixel;
    ok = words(w1, w2, w3) && rest.empty() && to_int(w1, cmd.a, 0, 639) &&
         to_int(w2, cmd.b, 0, 479) && to_int(w3, cmd.c, 0, 15);
  } else if (name == "expect-text") {
    cmd.op = ScriptOp::expect_text;
    ok = words(w1, w2) && to_int(w1, cmd.a, 1, 30) && to_int(w2, cmd.b, 1, 80);
    cmd.text = std::string(rest);
  } else if (name == "snap") {
    cmd.op = ScriptOp::snap;
    cmd.text = std::string(rest);
    ok = !cmd.text.empty();
  } else {
    if (!error) error = ScriptError{number, "unknown command \"" + std::string(name) + "\""};
    return std::nullopt;
  }
  if (!ok) {
    if (!error) error = ScriptError{number, "malformed command \"" + std::string(line) + "\""};
    return std::nullopt;
  }
  return cmd;
}

Script parse_script(std::string_view text) {
  Script script;
  int number = 0;
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (auto cmd = parse_script_line(line, number, script.error)) {
      script.commands.push_back(std::move(*cmd));
    }
    if (script.error) break;
    if (text.empty()) break;
  }
  return script;
}

}  // namespace meridan
