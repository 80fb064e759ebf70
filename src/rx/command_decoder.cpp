// The receiver's command language as a table of letters with their digit counts and meanings.
#include "rx/command_decoder.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "link/receiver_facts.h"

namespace meridan {

namespace {

struct CommandKind {
  char letter;
  int digits;  // every command has a fixed number of digits, so none needs a terminator
};

constexpr std::array<CommandKind, 9> kCommands = {
    {{'A', 1}, {'B', 1}, {'C', 3}, {'D', 1}, {'E', 1}, {'F', 8}, {'G', 1}, {'H', 1}, {'I', 1}}};

constexpr std::array<std::string_view, 2> kOffOn = {"Off", "On"};

// The digits a command of this letter has; nothing for a letter that starts no command.
std::optional<int> digit_count(char letter) {
  for (const CommandKind& kind : kCommands) {
    if (kind.letter == letter) return kind.digits;
  }
  return std::nullopt;
}

std::string_view name(std::string_view entry) {
  return entry;
}
// An, Bn, Dn and Gn choose entry n of the receiver's tables.
std::string_view name(const ReceiverChoice& entry) {
  return entry.name;
}
std::string_view name(const ReceiverAgc& entry) {
  return entry.name;
}

// The name of entry `value` of a table of names or of receiver choices.
template <typename Entry, std::size_t N>
std::string name_of(const std::array<Entry, N>& table, long value) {
  if (value >= 0 && static_cast<std::size_t>(value) < N) {
    return std::string(name(table[static_cast<std::size_t>(value)]));
  }
  return "unknown (" + std::to_string(value) + ")";
}

std::string stray_byte(char byte) {
  char text[40];
  const auto u = static_cast<unsigned char>(byte);
  if (u > 32 && u < 127) {
    std::snprintf(text, sizeof text, "? '%c' ignored", byte);
  } else {
    std::snprintf(text, sizeof text, "? byte 0x%02X ignored", u);
  }
  return text;
}

// Records the new value and says whether it is the one the receiver had already.
template <typename T>
bool update(T& slot, T value) {
  const bool same = slot == value;
  slot = value;
  return same;
}

}  // namespace

DecodedCommand CommandDecoder::apply(const std::string& command) {
  const long value = std::stol(command.substr(1));
  const auto setting = static_cast<int>(value);
  DecodedCommand decoded{command, command + " \u2192 ", false};
  std::string& text = decoded.text;
  switch (command[0]) {
    case 'A':
      text += "attenuator " + name_of(kReceiverAttenuator, value);
      decoded.unchanged = update(state_.attenuator, setting);
      break;
    case 'B':
      text += "bandwidth " + name_of(kReceiverBandwidths, value);
      decoded.unchanged = update(state_.bandwidth, setting);
      break;
    case 'C':
      text += "channel " + std::to_string(value) + " selected";
      decoded.unchanged = update(state_.channel, setting);
      break;
    case 'D':
      text += "mode " + name_of(kReceiverModes, value);
      decoded.unchanged = update(state_.mode, setting);
      break;
    case 'E':
      // Storing is an action, never a setting left as it was.
      text += state_.channel < 0 ? "store settings"
                                 : "settings stored in channel " + std::to_string(state_.channel);
      break;
    case 'F': {
      char khz[32];
      std::snprintf(khz, sizeof khz, "%ld.%02ld kHz", value / 100, value % 100);
      text += khz;
      decoded.unchanged = update(state_.frequency, value);
      break;
    }
    case 'G':
      text += "AGC " + name_of(kReceiverAgc, value);
      decoded.unchanged = update(state_.agc, setting);
      break;
    case 'H':
      text += "remote " + name_of(kOffOn, value);
      decoded.unchanged = update(state_.remote, setting);
      break;
    default:
      text += "setting I " + std::to_string(value);
      decoded.unchanged = update(state_.setting_i, setting);
      break;
  }
  return decoded;
}

std::vector<DecodedCommand> CommandDecoder::feed(std::string_view bytes) {
  std::vector<DecodedCommand> lines;
  for (const char byte : bytes) {
    if (byte >= '0' && byte <= '9' && !partial_.empty()) {
      partial_ += byte;
    } else if (digit_count(byte)) {
      if (!partial_.empty()) lines.push_back({"", partial_ + " \u2192 incomplete, ignored"});
      partial_.assign(1, byte);
    } else {
      lines.push_back({"", stray_byte(byte)});
      continue;
    }
    if (static_cast<int>(partial_.size()) == *digit_count(partial_[0]) + 1) {
      lines.push_back(apply(partial_));
      partial_.clear();
    }
  }
  return lines;
}

}  // namespace meridan
