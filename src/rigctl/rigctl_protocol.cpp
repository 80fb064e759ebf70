// Parsing of rigctld command lines and the text of their replies.
#include "rigctl/rigctl_protocol.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "link/receiver_facts.h"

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
  set_ptt,
  get_split_vfo,
  set_split_vfo,
  get_rit,
  get_xit,
  get_level,
  set_level,
  get_func,
  set_func,
  get_vfo_info,
  chk_vfo,
  get_powerstat,
  get_lock_mode,
  dump_state,
  dump_caps,
  quit,
};

struct Command {
  char short_name;  // '\0' for commands that only have a long name
  std::string_view long_name;
  Verb verb;
  int arguments;  // how many words the command takes from the line
};

constexpr std::array<Command, 24> kCommands{{
    {'f', "get_freq", Verb::get_freq, 0},
    {'F', "set_freq", Verb::set_freq, 1},
    {'m', "get_mode", Verb::get_mode, 0},
    {'M', "set_mode", Verb::set_mode, 2},
    {'v', "get_vfo", Verb::get_vfo, 0},
    {'V', "set_vfo", Verb::set_vfo, 1},
    {'t', "get_ptt", Verb::get_ptt, 0},
    {'T', "set_ptt", Verb::set_ptt, 1},
    {'s', "get_split_vfo", Verb::get_split_vfo, 0},
    {'S', "set_split_vfo", Verb::set_split_vfo, 2},
    {'j', "get_rit", Verb::get_rit, 0},
    {'z', "get_xit", Verb::get_xit, 0},
    {'l', "get_level", Verb::get_level, 1},
    {'L', "set_level", Verb::set_level, 2},
    {'u', "get_func", Verb::get_func, 1},
    {'U', "set_func", Verb::set_func, 2},
    {'\0', "get_vfo_info", Verb::get_vfo_info, 1},
    {'\0', "chk_vfo", Verb::chk_vfo, 0},
    {'\0', "get_powerstat", Verb::get_powerstat, 0},
    {'\0', "get_lock_mode", Verb::get_lock_mode, 0},
    {'\0', "dump_state", Verb::dump_state, 0},
    {'1', "dump_caps", Verb::dump_caps, 0},
    {'q', "quit", Verb::quit, 0},
    {'Q', "quit", Verb::quit, 0},
}};

// The levels the port sets and reads, as the protocol's bits and names (listed by bit): the
// strength is read only.
constexpr unsigned long long kLevelBits = kProtocolLevelAtt | kProtocolLevelAgc;
constexpr std::string_view kLevelList = "ATT AGC \n";
constexpr unsigned long long kReadLevelBits = kLevelBits | kProtocolLevelStrength;
constexpr std::string_view kReadLevelList = "ATT AGC STRENGTH \n";

// The AGC switch's state (0 Off, 1 Slow, 2 Fast) in the protocol's numbering.
constexpr int agc_value(std::size_t state) {
  return kReceiverAgc[kAgcSwitchOrder[state]].rig_value;
}

// Error codes as the protocol numbers them.
constexpr int kOk = 0;
constexpr int kInvalid = -1;        // a bad or refused argument
constexpr int kNotAvailable = -11;  // no such command or feature here

// The largest frequency passed on; anything above is out of range anyway and this keeps the
// conversion to an integer defined.
constexpr double kHzLimit = 1e15;

unsigned mode_mask() {
  unsigned mask = 0;
  for (unsigned bit : kProtocolModeBits) mask |= bit;
  return mask;
}

std::string mode_list() {
  std::string list;
  for (unsigned bit = 1; bit != 0; bit <<= 1) {
    for (std::size_t i = 0; i < kProtocolModeBits.size(); ++i) {
      if (kProtocolModeBits[i] == bit) {
        list += kReceiverModes[i].name;
        list += ' ';
      }
    }
  }
  return list + "\n";
}

// What the capability answer announces: the modes of the mode buttons as the protocol's bit
// set, the range the typed-frequency path accepts, and the receiver's step.
std::string make_dump_state() {
  char range[160];
  std::snprintf(range, sizeof range, "%.6f %.6f 0x%x -1 -1 0x1 0x1\n", kReceiverMinKhz * 1000.0,
                kReceiverMaxKhz * 1000.0, mode_mask());
  char step[64];
  std::snprintf(step, sizeof step, "0x%x %lld\n", mode_mask(), kReceiverStepHz);
  std::string text =
      "1\n"   // protocol version
      "1\n"   // model number reported to clients
      "0\n";  // region
  text += range;
  text +=
      "0 0 0 0 0 0 0\n"
      "0 0 0 0 0 0 0\n";  // no transmit ranges: a receiver
  text += step;
  text +=
      "0 0\n"
      "0 0\n"  // no filter list: the bandwidth buttons choose the passband
      "0\n"    // RIT
      "0\n"    // XIT
      "0\n"    // IF shift
      "0\n"    // announcements
      "\n";    // preamplifiers
  text += std::to_string(kReceiverAttenuatorDb) + "\n";  // attenuators: the Atten switch's step
  text += "0x0\n0x0\n";                                  // functions read, set
  char levels[32];
  std::snprintf(levels, sizeof levels, "0x%llx\n0x%llx\n", kReadLevelBits, kLevelBits);
  text += levels;  // levels read, set
  text +=
      "0x0\n0x0\n"  // parameters read, set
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
  return text;
}

// A short description for \dump_caps: a receiver with these modes and this range, no more.
std::string make_dump_caps() {
  char range[128];
  std::snprintf(range, sizeof range, "Receive ranges: %.0f Hz - %.0f Hz\n",
                kReceiverMinKhz * 1000.0, kReceiverMaxKhz * 1000.0);
  std::string text =
      "Caps dump for model: 1\n"
      "Model name:\tMERIDAN\n"
      "Mfg name:\tMERIDAN\n"
      "Backend version:\t1.0\n"
      "Rig type:\tReceiver\n"
      "PTT type:\tNone\n"
      "Has targetable VFO: N\n"
      "Mode list: ";
  text += mode_list();
  text += range;
  text += "Transmit ranges: none\n";
  return text;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void skip_space(std::string_view line, std::size_t& at) {
  while (at < line.size() && is_space(line[at])) ++at;
}

std::string_view next_word(std::string_view line, std::size_t& at) {
  skip_space(line, at);
  const std::size_t start = at;
  while (at < line.size() && !is_space(line[at])) ++at;
  return line.substr(start, at - start);
}

const Command* find_short(char name) {
  for (const Command& command : kCommands) {
    if (command.short_name != '\0' && command.short_name == name) return &command;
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

// Hz to the receiver's step by rounding, back in Hz.
long long round_to_receiver_step(double hz) {
  if (hz > kHzLimit) hz = kHzLimit;
  if (hz < -kHzLimit) hz = -kHzLimit;
  const auto step = static_cast<double>(kReceiverStepHz);
  return std::llround(hz / step) * kReceiverStepHz;
}

// The mode button, 1..7, that a mode name of the protocol chooses: a button's own, or one a
// rig may report for it, as the rig's reports are read.
std::optional<int> mode_number(std::string_view name) {
  const std::optional<int> mode = receiver_mode_of_name(name);
  if (!mode) return std::nullopt;
  return *mode + 1;
}

std::string_view mode_name(int n) {
  if (n < 1 || n > static_cast<int>(kReceiverModes.size())) return "None";
  return kReceiverModes[static_cast<std::size_t>(n - 1)].name;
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

  // A value without a key, in either form (a level's reading).
  void line(std::string_view value) {
    text_ += value;
    text_ += separator_ ? *separator_ : '\n';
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

std::string set_frequency(const std::vector<std::string_view>& args, ReplyText& reply,
                          RigControl& rig) {
  if (args.empty()) return reply.status(kInvalid);
  std::optional<double> hz = parse_number(args[0]);
  if (!hz) return reply.status(kInvalid);
  return reply.status(rig.set_frequency_hz(round_to_receiver_step(*hz)) ? kOk : kInvalid);
}

std::string set_mode(const std::vector<std::string_view>& args, ReplyText& reply, RigControl& rig) {
  if (args.empty()) return reply.status(kInvalid);
  if (args[0] == "?") return mode_list() + "RPRT 0\n";
  const auto n = mode_number(args[0]);
  if (!n || (args.size() > 1 && !is_integer(args[1]))) return reply.status(kInvalid);
  return reply.status(rig.set_mode(*n) ? kOk : kInvalid);
}

// AGC as the switch shows it, ATT as the Atten switch's step or 0.
std::string get_level(const std::vector<std::string_view>& args, ReplyText& reply,
                      RigControl& rig) {
  if (args.empty()) return reply.status(kInvalid);
  if (args[0] == "AGC") {
    const int state = rig.agc();
    if (state < 0 || state >= static_cast<int>(kAgcSwitchOrder.size())) {
      return reply.status(kNotAvailable);
    }
    reply.line(std::to_string(agc_value(static_cast<std::size_t>(state))));
    return reply.got();
  }
  if (args[0] == "ATT") {
    reply.line(std::to_string(rig.attenuator_on() ? kReceiverAttenuatorDb : 0));
    return reply.got();
  }
  if (args[0] == "STRENGTH") {
    const std::optional<int> db = rig.strength_db();
    if (!db) return reply.status(kNotAvailable);
    reply.line(std::to_string(*db));
    return reply.got();
  }
  return reply.status(kNotAvailable);
}

// AGC only to a value the switch has; ATT to 0 or the announced step.
std::string set_level(const std::vector<std::string_view>& args, ReplyText& reply,
                      RigControl& rig) {
  if (args.size() < 2) return reply.status(kInvalid);
  const std::optional<double> value = parse_number(args[1]);
  if (!value) return reply.status(kInvalid);
  if (args[0] == "AGC") {
    for (std::size_t state = 0; state < kAgcSwitchOrder.size(); ++state) {
      if (*value == agc_value(state)) {
        return reply.status(rig.set_agc(static_cast<int>(state)) ? kOk : kInvalid);
      }
    }
    return reply.status(kInvalid);
  }
  if (args[0] == "ATT") {
    if (*value != 0 && *value != kReceiverAttenuatorDb) return reply.status(kInvalid);
    return reply.status(rig.set_attenuator(*value != 0) ? kOk : kInvalid);
  }
  return reply.status(kNotAvailable);
}

std::string run(const Command& command, const std::vector<std::string_view>& args,
                std::optional<char> separator, RigControl& rig) {
  ReplyText reply(separator, command.long_name, args);
  const bool asks_list = !args.empty() && args[0] == "?";
  switch (command.verb) {
    case Verb::get_freq:
      reply.value("Frequency", std::to_string(rig.frequency_hz()));
      return reply.got();
    case Verb::set_freq:
      return set_frequency(args, reply, rig);
    case Verb::get_mode:
      reply.value("Mode", mode_name(rig.mode()));
      reply.value("Passband", std::to_string(rig.passband_hz()));
      return reply.got();
    case Verb::set_mode:
      return set_mode(args, reply, rig);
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
    case Verb::set_ptt:
      // A receiver is never transmitting: "off" is true already, "on" cannot be done.
      if (!args.empty() && args[0] == "0") return reply.status(kOk);
      return reply.status(kNotAvailable);
    case Verb::get_split_vfo:
      reply.value("Split", "0");
      reply.value("TX VFO", "VFOA");
      return reply.got();
    case Verb::set_split_vfo:
      if (!args.empty() && args[0] == "0") return reply.status(kOk);
      return reply.status(kNotAvailable);
    case Verb::get_rit:
      reply.value("RIT", "0");
      return reply.got();
    case Verb::get_xit:
      reply.value("XIT", "0");
      return reply.got();
    case Verb::get_level:
      if (asks_list) return std::string(kReadLevelList);
      return get_level(args, reply, rig);
    case Verb::set_level:
      if (asks_list) return std::string(kLevelList) + "RPRT 0\n";
      return set_level(args, reply, rig);
    case Verb::get_func:
      // No function can be read or set here: the list is empty.
      if (asks_list) return "\n";
      return reply.status(kNotAvailable);
    case Verb::set_func:
      if (asks_list) return "\nRPRT 0\n";
      return reply.status(kNotAvailable);
    case Verb::get_vfo_info:
      if (args.empty() || (args[0] != "VFOA" && args[0] != "currVFO")) {
        return reply.status(kInvalid);
      }
      reply.value("Freq", std::to_string(rig.frequency_hz()));
      reply.value("Mode", mode_name(rig.mode()));
      reply.value("Width", std::to_string(rig.passband_hz()));
      reply.value("Split", "0");
      reply.value("SatMode", "0");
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
    case Verb::dump_state:
    case Verb::dump_caps: {
      std::string text = separator ? std::string(command.long_name) + ":" + *separator : "";
      text += command.verb == Verb::dump_state ? rigctl_dump_state() : make_dump_caps();
      if (separator) text += "RPRT 0\n";
      return text;
    }
    case Verb::quit:
      return "RPRT 0\n";
  }
  return "RPRT " + std::to_string(kNotAvailable) + "\n";
}

// The words a command takes: its count, fewer when the line ends first, and only the "?"
// when a list is asked for.
std::vector<std::string_view> take_arguments(const Command& command, std::string_view line,
                                             std::size_t& at) {
  std::vector<std::string_view> args;
  for (int i = 0; i < command.arguments; ++i) {
    std::string_view word = next_word(line, at);
    if (word.empty()) break;
    args.push_back(word);
    if (i == 0 && word == "?") break;
  }
  return args;
}

}  // namespace

bool answer_next_command(std::string_view line, std::size_t& at, RigControl& rig,
                         RigctlReply& reply) {
  skip_space(line, at);
  if (at >= line.size()) return false;
  // A leading '+' asks for the extended form with one field a line; ';', '|' and ',' ask for
  // it on one line with that separator. It holds for this command only.
  std::optional<char> separator;
  const char lead = line[at];
  if (lead == '+' || lead == ';' || lead == '|' || lead == ',') {
    separator = lead == '+' ? '\n' : lead;
    ++at;
    skip_space(line, at);
  }
  const Command* command = nullptr;
  if (at < line.size() && line[at] == '\\') {
    const std::size_t start = ++at;
    while (at < line.size() && !is_space(line[at])) ++at;
    command = find_long(line.substr(start, at - start));
  } else if (at < line.size()) {
    command = find_short(line[at++]);
  }
  if (command == nullptr) {
    // Where its arguments end cannot be known: the rest of the line is not carried out.
    reply.text += "RPRT " + std::to_string(kNotAvailable) + "\n";
    at = line.size();
    return true;
  }
  const std::vector<std::string_view> args = take_arguments(*command, line, at);
  reply.text += run(*command, args, separator, rig);
  if (command->verb == Verb::quit) {
    reply.close = true;
    at = line.size();
  }
  return true;
}

RigctlReply answer_rigctl_line(std::string_view line, RigControl& rig) {
  RigctlReply reply;
  std::size_t at = 0;
  while (answer_next_command(line, at, rig, reply)) {
  }
  return reply;
}

const std::string& rigctl_dump_state() {
  static const std::string text = make_dump_state();
  return text;
}

}  // namespace meridan
