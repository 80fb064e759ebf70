// The receiver chosen at start-up: the command-line options in the rig library's own words,
// the small file that remembers the choice for a start without a command line, and the
// backend they make.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "rig/rig_receiver.h"

namespace meridan {

inline constexpr std::string_view kRigFile = "MERIDAN.RIG";
constexpr int kNetRigModel = 2;

struct RigOptions {
  int model = 0;  // 0: the serial line of MERIDAN.INI
  std::string file;
  std::string speed;
  std::vector<std::string> conf;
  long aux_width_hz = 0;
  // Added to the strength the receiver reports to make it dB over S9 (--strength-offset DB);
  // `strength_offset` is the value as given, "" for none.
  double strength_offset_db = 0.0;
  std::string strength_offset;
  bool list = false;    // --list-rigs
  bool given = false;   // any rig option on the command line
  bool forget = false;  // --rig none: back to the serial line, choice dropped
};

enum class OptionTaken { no, yes };
// Takes the rig option at argv[i] (and its value, advancing i): `no` when argv[i] is no rig
// option; refused, with the message, when it is one but malformed.
Result<OptionTaken> take_rig_option(int argc, char** argv, int& i, RigOptions& options);

// The remembered choice as the file holds it ("rig=2028" and so on, one line each), and back.
std::string rig_file_text(const RigOptions& options);
std::optional<RigOptions> parse_rig_file(std::string_view text);

// With rig options given: those. Without: the choice MERIDAN.RIG remembers, if any (the
// options as they are when there is none). Refused when the options are incomplete or the
// file is not a choice.
Result<RigOptions> settle_rig_choice(RigOptions options);
// What became of the choice; one that could not be written is a Result with the message.
enum class RememberStatus {
  unchanged,   // no rig option was given: the file stays as it is
  remembered,  // MERIDAN.RIG holds the choice (or, a link to /dev/null, discards it)
  forgotten,   // --rig none: MERIDAN.RIG is gone
};

// After the options were given and found good: remembers them in MERIDAN.RIG, or removes it
// for --rig none.
Result<RememberStatus> remember_rig_choice(const RigOptions& options);

// The backend for the options (model 2: the protocol spoken directly to HOST:PORT), or
// the message when the model is unknown or the address malformed.
Result<std::unique_ptr<RigReceiver>> make_rig_receiver(const RigOptions& options);

}  // namespace meridan
