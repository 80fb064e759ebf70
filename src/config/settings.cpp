// Reading, creating and atomically rewriting MERIDAN.INI.
#include "config/settings.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "platform/text_number.h"

namespace meridan {

namespace {

// One read of the file takes at most this many characters; a longer line is handled as
// several lines of this length.
constexpr std::size_t kPieceLength = 79;

constexpr std::string_view kPortKey = "port=";
constexpr std::string_view kBaudKey = "baud=";
constexpr std::string_view kDatapathKey = "datapath=";
constexpr std::string_view kTimeshiftKey = "timeshift=";

// The words for a file that can be neither read nor created.
constexpr std::string_view kCannotCreate =
    "Could not find or create MERIDAN.INI\nProgram using internal default settings.";

void call(const std::function<void(const std::string&)>& hook, const std::string& line) {
  if (hook) hook(line);
}

void handle_line(const std::string& line, Settings& settings, CommandMemory& memory,
                 const SettingsHooks& hooks) {
  if (line.starts_with(kPortKey)) {
    settings.port_line = line;
  } else if (line.starts_with(kBaudKey)) {
    settings.baud_line = line;
  } else if (line.starts_with(kDatapathKey)) {
    settings.datapath_line = line;
  } else if (line.starts_with(kTimeshiftKey)) {
    settings.timeshift_line = line;
  } else if (!line.empty()) {
    // H has no slot: a hand-written H line is ignored like any other unknown line.
    std::string* slot = memory.slot(line.front());
    if (slot == nullptr) return;
    *slot = line;
    switch (line.front()) {
      case 'A':
        call(hooks.attenuator_line, line);
        break;
      case 'B':
        call(hooks.bandwidth_line, line);
        break;
      case 'D':
        call(hooks.mode_line, line);
        break;
      case 'G':
        call(hooks.agc_line, line);
        break;
      default:
        break;
    }
  }
}

// `read_chunk(buffer, size)` gives the next bytes of the file, 0 at its end.
template <class ReadChunk>
void read_lines(ReadChunk read_chunk, Settings& settings, CommandMemory& memory,
                const SettingsHooks& hooks) {
  const auto on_line = [&](std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (std::size_t at = 0; at < line.size(); at += kPieceLength) {
      handle_line(line.substr(at, kPieceLength), settings, memory, hooks);
    }
    line.clear();
  };
  std::string line;
  std::array<char, 4096> buffer;
  std::size_t got = 0;
  while ((got = read_chunk(buffer.data(), buffer.size())) > 0) {
    for (const char ch : std::string_view(buffer.data(), got)) {
      if (ch == '\n') {
        on_line(line);
      } else {
        line += ch;
      }
    }
  }
  if (!line.empty()) on_line(line);
}

void derive_values(Settings& settings) {
  settings.port = settings.port_line.substr(kPortKey.size());
  settings.baud = parse_integer(std::string_view(settings.baud_line).substr(kBaudKey.size()));
  settings.datapath = settings.datapath_line.substr(kDatapathKey.size());
  // The time shift is a 16-bit value, as the file format has always had it.
  const long shift =
      parse_integer(std::string_view(settings.timeshift_line).substr(kTimeshiftKey.size()));
  settings.timeshift = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<unsigned long>(shift) & 0xFFFFUL));
}

std::string file_text(const Settings& settings, const CommandMemory& memory) {
  std::string text;
  for (const std::string* line :
       {&settings.port_line, &settings.baud_line, &settings.datapath_line, &settings.timeshift_line,
        &memory.a, &memory.b, &memory.c, &memory.d, &memory.e, &memory.f, &memory.g, &memory.i}) {
    text += *line;
    text += '\n';
  }
  return text;
}

}  // namespace

long parse_integer(std::string_view text) {
  return static_cast<long>(leading_integer(text));
}

SettingsFileState read_settings(Settings& settings, CommandMemory& memory,
                                const SettingsHooks& hooks, std::ostream& err) {
  settings = Settings{};
  memory = CommandMemory{};
  const std::string name(kSettingsFile);
  SettingsFileState state;
  FileRead read = read_regular_file_with_state(name);
  if (read.status == OpenStatus::missing) {
    if (create_settings_file(settings, memory, err)) read = read_regular_file_with_state(name);
  } else if (read.status == OpenStatus::refused) {
    // There but not to be read (no permission, a directory, a FIFO, another user's link): the
    // run goes on as with a file that can be neither read nor created, and nothing replaces
    // what the file holds.
    err << name << ": " << read.why << ".\n" << kCannotCreate;
    state.left_alone_because = read.why;
  }
  // A link to /dev/null reads as an empty file. The descriptor is non-blocking: a read that
  // would wait ends the file, and the lines read before a failed read count.
  if (read.bytes) {
    std::string_view rest = *read.bytes;
    const auto read_chunk = [&rest](char* buffer, std::size_t size) {
      const std::size_t taken = rest.copy(buffer, size);
      rest.remove_prefix(taken);
      return taken;
    };
    read_lines(read_chunk, settings, memory, hooks);
  }
  derive_values(settings);
  return state;
}

void read_settings_from(std::istream& in, Settings& settings, CommandMemory& memory) {
  settings = Settings{};
  memory = CommandMemory{};
  const auto read_chunk = [&in](char* buffer, std::size_t size) {
    in.read(buffer, static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount());
  };
  read_lines(read_chunk, settings, memory, SettingsHooks{});
  derive_values(settings);
}

bool create_settings_file(const Settings& settings, const CommandMemory& memory,
                          std::ostream& err) {
  // Written whole in one atomic step, so a full disk or a write that fails leaves no empty
  // file behind.
  const std::string name(kSettingsFile);
  const Result<ReplaceStatus> written = write_settings(settings, memory);
  if (!written) {
    err << name << ": " << written.reason() << ".\n" << kCannotCreate;
    return false;
  }
  const FileRead opened = read_regular_file_with_state(name);
  if (!opened.bytes && opened.status != OpenStatus::null_device) {
    err << name << ": " << (opened.why.empty() ? std::strerror(ENOENT) : opened.why) << ".\n"
        << "Could not create or open MERIDAN.INI\n";
    return false;
  }
  return true;
}

Result<ReplaceStatus> write_settings(const Settings& settings, const CommandMemory& memory) {
  return replace_file(std::string(kSettingsFile), file_text(settings, memory));
}

}  // namespace meridan
