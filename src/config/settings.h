// The configuration file MERIDAN.INI: the four keyed settings and the remembered receiver
// commands, read once at start-up and written back whole at EXIT.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "link/link.h"
#include "platform/replace_file.h"

namespace meridan {

constexpr std::string_view kSettingsFile = "MERIDAN.INI";

struct Settings {
  // The key lines exactly as read; these, not the values, are written back.
  std::string port_line = "port=COM1";
  std::string baud_line = "baud=1200";
  std::string datapath_line = "datapath=c:\\meridan";
  std::string timeshift_line = "timeshift=0";

  // Derived from the lines once the whole file has been read.
  std::string port = "COM1";
  long baud = 1200;  // wider than 16 bits so that 38 400 and 115 200 can be configured
  std::string datapath = "c:\\meridan";
  int timeshift = 0;
};

// Called with the whole line for each A, B, D and G line read, after it went into its slot,
// so that the panel can set the attenuator and AGC switches and the initial mode and
// bandwidth selections from it.
struct SettingsHooks {
  std::function<void(const std::string&)> attenuator_line;
  std::function<void(const std::string&)> bandwidth_line;
  std::function<void(const std::string&)> mode_line;
  std::function<void(const std::string&)> agc_line;
};

// Skips blanks and tabs, takes an optional sign and the decimal digits that follow; no
// digits give 0. Saturates instead of overflowing.
long parse_integer(std::string_view text);

// What start-up found under the file's name, which decides whether EXIT may replace it.
struct SettingsFileState {
  // Empty when it may; otherwise why it was not read. A file that is there but cannot be read
  // holds what is unknown, so it is left as it is.
  std::string left_alone_because;
};

// Puts the built-in lines into `settings` and `memory`, then reads MERIDAN.INI from the
// current directory (creating it when there is none; the messages about a file that cannot
// be read or created go to `err`, each after the system's reason on a line of its own) and
// derives the values.
SettingsFileState read_settings(Settings& settings, CommandMemory& memory,
                                const SettingsHooks& hooks, std::ostream& err);

// Puts the built-in lines into `settings` and `memory`, reads the lines of `in` over them and
// derives the values; creates and writes nothing (for programs that only look at the file).
void read_settings_from(std::istream& in, Settings& settings, CommandMemory& memory);

// Creates MERIDAN.INI with the lines held now; false (after telling `err`) when there is no
// file to read afterwards.
bool create_settings_file(const Settings& settings, const CommandMemory& memory, std::ostream& err);

// Replaces MERIDAN.INI (the target, when it is a symbolic link) with the 12 lines, atomically:
// when it failed (with its reason) the old file is still there, whole; a link to /dev/null
// discards the lines.
Result<ReplaceStatus> write_settings(const Settings& settings, const CommandMemory& memory);

}  // namespace meridan
