// Parsing the rig options, the remembered choice, and building the backend.
#include "rig/rig_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "rig/hamlib_driver.h"
#include "rig/hamlib_library.h"
#include "rig/net_rig_driver.h"

namespace meridan {

namespace {

// The most that settle_rig_choice takes into memory from MERIDAN.RIG, in bytes.
constexpr std::size_t kRigFileLimit = 64 * 1024;

// Nine digits at most keep the sum within a 32-bit long, so it cannot overflow before it is
// compared with max. Signs, blanks and an empty text fail. Zero passes, so callers that need a
// positive number test for it themselves, and value may have been changed even when the result is
// false.
bool whole_number(std::string_view text, long max, long& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= max;
}

// The value of --name VALUE or --name=VALUE; nothing when argv[i] is not --name.
std::optional<Result<std::string>> option_value(int argc, char** argv, int& i,
                                                std::string_view name) {
  std::string_view arg = argv[i];
  if (arg == name) {
    if (i + 1 >= argc) return Result<std::string>::refused(std::string(name) + " needs a value.");
    // Advancing i makes the caller's loop step over the value. The next argument is taken whatever
    // it looks like, even when it starts with dashes.
    return Result<std::string>(argv[++i]);
  }
  // The '=' must stand right behind the name, which keeps "--rig-file=x" from being taken for
  // "--rig": the character after the first five is '-'. "--rig=" yields an empty value, and
  // apply() decides whether the key allows one.
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    return Result<std::string>(std::string(arg.substr(name.size() + 1)));
  }
  return std::nullopt;
}

// A control character (a line break, a CR) in a value would break the line it is written on
// in MERIDAN.RIG, or add one of its own.
bool has_control_character(std::string_view value) {
  for (const char c : value) {
    // Without the cast, the bytes of a UTF-8 path would be negative where char is signed and would
    // count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// A number of dB ("43", "-6.5") within +-200; nothing otherwise.
std::optional<double> offset_db(const std::string& value) {
  if (value.empty() || value.size() > 16) return std::nullopt;
  char* end = nullptr;
  const double db = std::strtod(value.c_str(), &end);
  // The end pointer must have reached the end of the text, so "43dB" fails here, and so does "-",
  // where strtod converts nothing.
  if (*end != '\0' || !std::isfinite(db) || db < -200.0 || db > 200.0) return std::nullopt;
  // strtod also accepts leading blanks, exponents and hexadecimal; this loop turns away "1e2" and
  // "0x10", which passed the range test above.
  for (char ch : value) {
    if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+' || ch == '.')) {
      return std::nullopt;
    }
  }
  return db;
}

// A key and value, from the command line or MERIDAN.RIG, into the options; refused with what
// the value should be.
Result<void> apply(RigOptions& options, std::string_view key, const std::string& value) {
  using Applied = Result<void>;
  long n = 0;
  if (has_control_character(value)) {
    return Applied::refused(
        "--" + std::string(key) +
        " takes no control characters (a line break, a CR, a TAB and the like).");
  }
  if (key == "rig") {
    if (value == "none") {
      options.forget = true;
      // Model 0 stands for the serial line, and forget tells settle_rig_choice that the missing
      // model is intended.
      options.model = 0;
    } else if (whole_number(value, 99999999, n) && n > 0) {
      options.model = static_cast<int>(n);
    } else {
      return Applied::refused(
          "--rig takes a model number (meridan --list-rigs lists them) or none.");
    }
  } else if (key == "rig-file") {
    options.file = value;
  } else if (key == "rig-speed") {
    if (!whole_number(value, 10000000, n) || n == 0) {
      return Applied::refused("--rig-speed takes a speed in bit/s.");
    }
    // The text itself is kept because the rig library's setup is given the speed as a string; n
    // serves just for the check.
    options.speed = value;
  } else if (key == "rig-conf") {
    // An empty value has no '=' and is refused before front() would be called on it. The part
    // behind the '=' may be empty or hold further '=' signs.
    if (value.find('=') == std::string::npos || value.front() == '=') {
      return Applied::refused("--rig-conf takes KEY=VALUE.");
    }
    // Repeated settings add up in the order given, whereas a repeated --rig-file or --rig-speed
    // replaces the earlier value.
    options.conf.push_back(value);
  } else if (key == "aux-width") {
    // Zero is allowed and means no width of its own: RigReceiver then uses the normal passband of
    // the mode.
    if (!whole_number(value, 1000000, n)) {
      return Applied::refused("--aux-width takes a width in Hz.");
    }
    options.aux_width_hz = n;
  } else if (key == "strength-offset") {
    const std::optional<double> db = offset_db(value);
    if (!db) return Applied::refused("--strength-offset takes a number of dB from -200 to 200.");
    // The number is for the receiver, the text for MERIDAN.RIG, so the offset is written back
    // exactly as typed. A given "0" is also remembered, since only an empty text means none.
    options.strength_offset_db = *db;
    options.strength_offset = value;
  } else {
    return Applied::refused("--" + std::string(key) + " is no rig option.");
  }
  return {};
}

// Each default stands in for a part the address leaves out: "radio" becomes radio with port 4532.
struct NetRigAddress {
  std::string host = "127.0.0.1";
  std::string port = "4532";  // the protocol's usual port
};

// "HOST:PORT", "[V6]:PORT" or "HOST" (the protocol's usual port); "" is this machine.
std::optional<NetRigAddress> split_address(const std::string& text) {
  NetRigAddress address;
  if (text.empty()) return address;
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    // For "[::1]:4532" the bracket closes at index 4, so the host is the three characters from
    // index 1, "::1", and the port starts at index 6.
    address.host = text.substr(1, close - 1);
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return std::nullopt;
      address.port = text.substr(close + 2);
    }
  } else {
    // The last colon separates the port, so an IPv6 address has to be written in brackets. With no
    // colon, substr gets npos and the host is the whole text.
    const std::size_t colon = text.rfind(':');
    address.host = text.substr(0, colon);
    if (colon != std::string::npos) address.port = text.substr(colon + 1);
  }
  long n = 0;
  // This also catches what the splitting let through: "radio:" has an empty port, ":4532" an empty
  // host, and port 0 is refused.
  if (address.host.empty() || !whole_number(address.port, 65535, n) || n <= 0) return std::nullopt;
  return address;
}

}  // namespace

Result<OptionTaken> take_rig_option(int argc, char** argv, int& i, RigOptions& options) {
  if (std::string_view(argv[i]) == "--list-rigs") {
    // Here given stays false, since asking for the list is not a choice of receiver.
    options.list = true;
    return OptionTaken::yes;
  }
  // On one line: the test of the documented options reads the list from it.
  // clang-format off
  for (std::string_view key : {"rig", "rig-file", "rig-speed", "rig-conf", "aux-width", "strength-offset"}) {
    // clang-format on
    const std::optional<Result<std::string>> value =
        option_value(argc, argv, i, "--" + std::string(key));
    // Two layers are told apart: an empty optional means argv[i] is not this key, a refused Result
    // means it is but its value is missing.
    if (!value) continue;
    if (!*value) return Result<OptionTaken>::refused(value->reason());
    options.given = true;
    if (const Result<void> applied = apply(options, key, **value); !applied) {
      return Result<OptionTaken>::refused(applied.reason());
    }
    return OptionTaken::yes;
  }
  // On this path i has not moved, so the caller can still try argv[i] as some other option.
  return OptionTaken::no;
}

// The keys are those apply() knows, so parse_rig_file can read each line back. Unset values are
// left out, because an empty speed, for one, would be refused on reading. Model 2028 at speed 9600
// gives "rig=2028" and "rig-speed=9600".
std::string rig_file_text(const RigOptions& options) {
  std::string text = "rig=" + std::to_string(options.model) + "\n";
  if (!options.file.empty()) text += "rig-file=" + options.file + "\n";
  if (!options.speed.empty()) text += "rig-speed=" + options.speed + "\n";
  for (const std::string& c : options.conf) text += "rig-conf=" + c + "\n";
  if (options.aux_width_hz > 0) text += "aux-width=" + std::to_string(options.aux_width_hz) + "\n";
  if (!options.strength_offset.empty()) text += "strength-offset=" + options.strength_offset + "\n";
  return text;
}

std::optional<RigOptions> parse_rig_file(std::string_view text) {
  RigOptions options;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    // A last line without a line break is still read, and the empty view then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The CR of a file with Windows line ends has to go first, as apply() refuses control
    // characters in a value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    // The split is at the first '=', so "rig-conf=a=b" gives the key rig-conf and the value a=b.
    // One bad line rejects the whole file, so a choice is never taken up in part.
    if (eq == std::string::npos ||
        !apply(options, std::string_view(line).substr(0, eq), line.substr(eq + 1))) {
      return std::nullopt;
    }
  }
  // A file without a rig line, or with "rig=none", names no receiver and is no choice.
  if (options.model <= 0) return std::nullopt;
  return options;
}

Result<RigOptions> settle_rig_choice(RigOptions options) {
  const std::string path(kRigFile);
  if (options.given) {
    if (options.model <= 0 && !options.forget) {
      return Result<RigOptions>::refused(
          "--rig-file, --rig-speed, --rig-conf, --aux-width and --strength-offset need --rig "
          "MODEL.");
    }
    // The file is not read in this case, so nothing remembered mixes with the options given.
    return options;
  }
  // No file (or a link to /dev/null, which keeps no choice): the serial line. One that is there
  // but cannot be read stops the start: driving the serial line instead could send commands
  // to whatever device is behind it.
  // The file is a few short lines: what goes past the limit is not read.
  const FileRead read = read_regular_file_with_state(path, kRigFileLimit);
  if (read.status == OpenStatus::missing || read.status == OpenStatus::null_device) {
    return options;
  }
  // A read cut at the limit is still parsed; one left incomplete for another reason is refused.
  if (!read.bytes || (!read.complete && !read.cut)) {
    return Result<RigOptions>::refused(path + " cannot be read: " + read.why +
                                       ". Delete it or give --rig.");
  }
  const std::string& text = *read.bytes;
  // The parsed options have given false, so remember_rig_choice later leaves the file as it is.
  if (auto remembered = parse_rig_file(text)) return *remembered;
  return Result<RigOptions>::refused(path + " is not a receiver choice; delete it or give --rig.");
}

Result<RememberStatus> remember_rig_choice(const RigOptions& options) {
  if (!options.given) return RememberStatus::unchanged;
  const std::string path(kRigFile);
  if (options.forget) {
    std::remove(path.c_str());
    return RememberStatus::forgotten;
  }
  if (options.model <= 0) return RememberStatus::unchanged;
  if (!replace_file(path, rig_file_text(options))) {
    return Result<RememberStatus>::refused("Could not update " + path +
                                           "; the receiver choice is not remembered.");
  }
  return RememberStatus::remembered;
}

Result<std::unique_ptr<RigReceiver>> make_rig_receiver(const RigOptions& options) {
  using Made = Result<std::unique_ptr<RigReceiver>>;
  RigReceiverSettings settings;
  settings.aux_width_hz = options.aux_width_hz;
  settings.strength_offset_db = options.strength_offset_db;
  if (options.model == kNetRigModel) {
    // For this model the rig file is a network address, not a device; left empty it means port
    // 4532 on this machine. Speed and conf are not used.
    const std::optional<NetRigAddress> address = split_address(options.file);
    if (!address) {
      return Made::refused("--rig-file for model 2 takes HOST:PORT, not \"" + options.file + "\".");
    }
    // Nothing is connected yet: the receiver's own thread opens the driver after start(), so a
    // server that does not answer shows up as a receiver message and not as a refusal here.
    return Made(std::make_unique<RigReceiver>(
        std::make_unique<NetRigDriver>(address->host, address->port), settings));
  }
  // Only the rig library's own models need it loaded.
  if (const Result<const HamlibCalls*>& library = hamlib_calls(); !library) {
    return Made::refused(library.reason());
  }
  // The --rig option accepts any number from 1 to 99999999; whether such a model exists is tested
  // here.
  if (!hamlib_model_name(options.model)) {
    return Made::refused("Unknown rig model " + std::to_string(options.model) +
                         "; meridan --list-rigs lists the models.");
  }
  HamlibRigSetup setup{options.model, options.file, options.speed, options.conf};
  return Made(std::make_unique<RigReceiver>(std::make_unique<HamlibDriver>(setup), settings));
}

}  // namespace meridan
