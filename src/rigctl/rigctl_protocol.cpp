// Parsing of rigctld command lines and the text of their replies.
#include "rigctl/rigctl_protocol.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace meridan {

namespace {

enum class Verb {
  get_freq,
  set_freq,
  get_mode,
  set_mode,
  get_vfo,
  set_vfo,
  get_ptt,
  chk_vfo,
  get_powerstat,
  get_lock_mode,
  dump_state,
  quit,
};

struct Command {
  char short_name;  // '\0' for commands that only have a long name
  std::string_view long_name;
  Verb verb;
};

constexpr std::array<Command, 13> kCommands{{
    {'f', "get_freq", Verb::get_freq},
    {'F', "set_freq", Verb::set_freq},
    {'m', "get_mode", Verb::get_mode},
    {'M', "set_mode", Verb::set_mode},
    {'v', "get_vfo", Verb::get_vfo},
    {'V', "set_vfo", Verb::set_vfo},
    {'t', "get_ptt", Verb::get_ptt},
    {'\0', "chk_vfo", Verb::chk_vfo},
    {'\0', "get_powerstat", Verb::get_powerstat},
    {'\0', "get_lock_mode", Verb::get_lock_mode},
    {'\0', "dump_state", Verb::dump_state},
    {'q', "quit", Verb::quit},
    {'Q', "quit", Verb::quit},
}};

// The mode buttons in order, 1..7, by the names the protocol uses for them.
constexpr std::array<std::string_view, 7> kModeNames{"RTTY", "CW", "USB", "LSB", "AM", "FM", "FAX"};

// The answer to "M ?": the modes in the order the protocol lists them.
constexpr std::string_view kModeList = "AM CW USB LSB RTTY FM FAX \n";

// Error codes as the protocol numbers them.
constexpr int kOk = 0;
constexpr int kInvalid = -1;        // a bad or refused argument
constexpr int kNotAvailable = -11;  // no such command here

// The largest frequency passed on; anything above is out of range anyway and this keeps the
// conversion to an integer defined.
constexpr double kHzLimit = 1e15;

// What the capability answer announces: the modes of the mode buttons as the protocol's bit
// set, the range the typed-frequency path accepts, and the receiver's 10 Hz step.
constexpr std::string_view kDumpState =
    "1\n"  // protocol version
    "1\n"  // model number reported to clients
    "0\n"  // region
    "90000.000000 33999000.000000 0x803f -1 -1 0x1 0x1\n"
    "0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0 0\n"  // no transmit ranges: a receiver
    "0x803f 10\n"
    "0 0\n"
    "0 0\n"  // no filter list: the passband is always reported as 0
    "0\n"    // RIT
    "0\n"    // XIT
    "0\n"    // IF shift
    "0\n"    // announcements
    "\n"     // preamplifiers
    "\n"     // attenuators
    "0x0\n0x0\n0x0\n0x0\n0x0\n0x0\n"
    "vfo_ops=0x0\n"
    "ptt_type=0x0\n"
    "targetable_vfo=0x0\n"
    "has_set_vfo=0\n"
    "has_get_vfo=1\n"
    "has_set_freq=1\n"
    "has_get_freq=1\n"
    "has_set_conf=0\n"
    "has_get_conf=0\n"
    "has_power2mW=0\n"
    "has_mW2power=0\n"
    "timeout=0\n"
    "rig_model=1\n"
    "rigctld_version=MERIDAN 1.0\n"
    "done\n";

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

const Command* find_short(char name) {
  for (const Command& command : kCommands) {
    if (command.short_name == name) return &command;
  }
  return nullptr;
}

const Command* find_long(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.long_name == name) return &command;
  }
  return nullptr;
}

std::optional<double> parse_number(std::string_view word) {
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool is_integer(std::string_view word) {
  long long value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

// Hz to the receiver's 10 Hz unit by rounding, back in Hz.
long long round_to_receiver_step(double hz) {
  if (hz > kHzLimit) hz = kHzLimit;
  if (hz < -kHzLimit) hz = -kHzLimit;
  return std::llround(hz / 10.0) * 10;
}

int mode_number(std::string_view name) {
  for (std::size_t i = 0; i < kModeNames.size(); ++i) {
    if (kModeNames[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string_view mode_name(int n) {
  if (n < 1 || n > static_cast<int>(kModeNames.size())) return "None";
  return kModeNames[static_cast<std::size_t>(n - 1)];
}

// The reply being built: values in the normal form, "Key: value" fields in the extended one.
class ReplyText {
 public:
  ReplyText(std::optional<char> separator, std::string_view name,
            const std::vector<std::string_view>& args)
      : separator_(separator) {
    if (!separator_) return;
    text_ += name;
    text_ += ':';
    for (std::string_view arg : args) {
      text_ += ' ';
      text_ += arg;
    }
    text_ += *separator_;
  }

  void value(std::string_view key, std::string_view value) {
    if (separator_) {
      text_ += key;
      text_ += ": ";
      text_ += value;
      text_ += *separator_;
    } else {
      text_ += value;
      text_ += '\n';
    }
  }

  // The end of a reading: the status only in the extended form.
  std::string got() {
    if (separator_) text_ += "RPRT 0\n";
    return text_;
  }

  // The end of a setting, or of a failed reading: the status in every form.
  std::string status(int code) {
    text_ += "RPRT " + std::to_string(code) + "\n";
    return text_;
  }

 private:
  std::optional<char> separator_;
  std::string text_;
};

std::string run(const Command& command, const std::vector<std::string_view>& args,
                std::optional<char> separator, RigControl& rig) {
  ReplyText reply(separator, command.long_name, args);
  switch (command.verb) {
    case Verb::get_freq:
      reply.value("Frequency", std::to_string(rig.frequency_hz()));
      return reply.got();
    case Verb::set_freq: {
      if (args.empty()) return reply.status(kInvalid);
      std::optional<double> hz = parse_number(args[0]);
      if (!hz) return reply.status(kInvalid);
      return reply.status(rig.set_frequency_hz(round_to_receiver_step(*hz)) ? kOk : kInvalid);
    }
    case Verb::get_mode:
      reply.value("Mode", mode_name(rig.mode()));
      reply.value("Passband", "0");
      return reply.got();
    case Verb::set_mode: {
      if (args.empty()) return reply.status(kInvalid);
      if (args[0] == "?") return std::string(kModeList) + "RPRT 0\n";
      int n = mode_number(args[0]);
      if (n == 0 || (args.size() > 1 && !is_integer(args[1]))) return reply.status(kInvalid);
      return reply.status(rig.set_mode(n) ? kOk : kInvalid);
    }
    case Verb::get_vfo:
      reply.value("VFO", "VFOA");
      return reply.got();
    case Verb::set_vfo:
      if (args.empty() || (args[0] != "VFOA" && args[0] != "currVFO")) {
        return reply.status(kInvalid);
      }
      return reply.status(kOk);
    case Verb::get_ptt:
      reply.value("PTT", "0");
      return reply.got();
    case Verb::chk_vfo:
      // Answered without the command's name or a status, in either form.
      return separator ? "ChkVFO: 0\n" : "0\n";
    case Verb::get_powerstat:
      reply.value("Power Status", "1");
      return reply.got();
    case Verb::get_lock_mode:
      // Network clients ask before every setting and set nothing unless it succeeds.
      reply.value("Locked", "0");
      return reply.got();
    case Verb::dump_state: {
      std::string text = separator ? std::string("dump_state:") + *separator : std::string();
      text += kDumpState;
      if (separator) text += "RPRT 0\n";
      return text;
    }
    case Verb::quit:
      return "RPRT 0\n";
  }
  return "RPRT " + std::to_string(kNotAvailable) + "\n";
}

}  // namespace

RigctlReply answer_rigctl_line(std::string_view line, RigControl& rig) {
  std::string_view rest = trim(line);
  if (rest.empty()) return {};
  // A leading '+' asks for the extended form with one field a line; ';', '|' and ',' ask for
  // it on one line with that separator.
  std::optional<char> separator;
  if (rest.front() == '+' || rest.front() == ';' || rest.front() == '|' || rest.front() == ',') {
    separator = rest.front() == '+' ? '\n' : rest.front();
    rest = trim(rest.substr(1));
  }
  const Command* command = nullptr;
  std::string_view arg_text;
  if (!rest.empty() && rest.front() == '\\') {
    std::size_t end = 1;
    while (end < rest.size() && !is_space(rest[end])) ++end;
    command = find_long(rest.substr(1, end - 1));
    arg_text = rest.substr(end);
  } else if (!rest.empty()) {
    command = find_short(rest.front());
    arg_text = rest.substr(1);
  }
  if (command == nullptr) return {"RPRT " + std::to_string(kNotAvailable) + "\n", false};
  return {run(*command, split_words(arg_text), separator, rig), command->verb == Verb::quit};
}

std::string_view rigctl_dump_state() {
  return kDumpState;
}

}  // namespace meridan
