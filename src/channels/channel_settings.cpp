// Reading and writing a channel's commands.
#include "channels/channel_settings.h"

#include <cstdio>

#include "link/receiver_facts.h"

namespace meridan {

namespace {

// The digits after a command's letter, when they are one digit from 0 to `highest`.
std::optional<int> one_digit(std::string_view word, int highest) {
  // The length test comes first, so word[1] exists when it is read. With `highest` 6, "D6" gives
  // 6, while "D7", "D" and "D10" give nothing.
  if (word.size() != 2 || word[1] < '0' || word[1] > '0' + highest) return std::nullopt;
  return word[1] - '0';
}

std::string quoted(std::string_view word) {
  return "\"" + std::string(word) + "\"";
}

}  // namespace

Result<long long> receiver_frequency(long long hz) {
  // The limits are held in kHz and compared in Hz; both ends count as inside.
  const auto lowest = static_cast<long long>(kReceiverMinKhz * 1000);
  const auto highest = static_cast<long long>(kReceiverMaxKhz * 1000);
  if (hz < lowest || hz > highest) {
    char text[128];
    std::snprintf(text, sizeof text, "%lld.%06lld MHz is outside the receiver's range, %s",
                  hz / 1000000, hz % 1000000, "0.09 to 33.999 MHz");
    return Result<long long>::refused(text);
  }
  if (hz % kReceiverStepHz != 0) {
    char text[128];
    // The remainder is padded to six digits so that it reads as a decimal fraction: 7100005 Hz
    // prints as 7.100005 MHz.
    std::snprintf(text, sizeof text, "%lld.%06lld MHz is not on the receiver's 10 Hz steps",
                  hz / 1000000, hz % 1000000);
    return Result<long long>::refused(text);
  }
  return hz;
}

// Takes the words in whatever order they come. F and D are dealt with inside the switch; B, G and
// A only choose a slot and a digit there and share the checks after it.
Result<ChannelSettings> decode_channel(std::string_view commands) {
  using Decoded = Result<ChannelSettings>;
  ChannelSettings settings;
  std::optional<long long> hz;
  std::optional<int> mode;
  while (!commands.empty()) {
    const std::size_t space = commands.find(' ');
    const std::string_view word = commands.substr(0, space);
    // The last word has no space after it, so the rest becomes empty and the loop ends.
    commands = space == std::string_view::npos ? std::string_view() : commands.substr(space + 1);
    // Two spaces in a row give an empty word, which has no word[0] to switch on.
    if (word.empty()) continue;
    std::optional<int> digit;
    std::optional<int>* slot = nullptr;
    switch (word[0]) {
      case 'F': {
        if (hz) return Decoded::refused("It holds two frequencies");
        // The letter and 8 or 9 digits, nothing else: this also keeps std::stoll below from
        // throwing or overflowing.
        if (word.size() < 9 || word.size() > 10 ||
            word.substr(1).find_first_not_of("0123456789") != std::string_view::npos) {
          return Decoded::refused(quoted(word) + " is no frequency command");
        }
        // The command counts receiver steps of 10 Hz: F00710000 is 710000 steps, or 7100000 Hz.
        hz = std::stoll(std::string(word.substr(1))) * kReceiverStepHz;
        continue;
      }
      case 'D':
        if (mode) return Decoded::refused("It holds two modes");
        mode = one_digit(word, static_cast<int>(kReceiverModes.size()) - 1);
        if (!mode) return Decoded::refused(quoted(word) + " is no mode command");
        continue;
      case 'B':
        slot = &settings.bandwidth;
        digit = one_digit(word, static_cast<int>(kReceiverBandwidths.size()) - 1);
        break;
      case 'G':
        slot = &settings.agc;
        digit = one_digit(word, 2);
        break;
      case 'A':
        slot = &settings.attenuator;
        digit = one_digit(word, 1);
        break;
      default:
        return Decoded::refused(quoted(word) + " is no setting a channel keeps");
    }
    if (!digit) return Decoded::refused(quoted(word) + " is no setting a channel keeps");
    if (slot->has_value())
      return Decoded::refused("It holds two commands " + std::string(1, word[0]));
    *slot = digit;
  }
  if (!hz) return Decoded::refused("It holds no frequency");
  if (!mode) return Decoded::refused("It holds no mode");
  // A whole number of steps by now, so only the range can still refuse it.
  const Result<long long> frequency = receiver_frequency(*hz);
  if (!frequency) return Decoded::refused(frequency.reason());
  settings.hz = *hz;
  settings.mode = *mode;
  return settings;
}

// The reverse of decode_channel: 7100000 Hz in mode 2 gives "F00710000 D2". The division drops
// what is below one step, so hz must already lie on a step. Settings without a value are left out,
// and so come back without one when decoded.
std::string encode_channel(const ChannelSettings& s) {
  char text[64];
  std::snprintf(text, sizeof text, "F%08lld D%d", s.hz / kReceiverStepHz, s.mode);
  std::string out = text;
  if (s.bandwidth) out += " B" + std::to_string(*s.bandwidth);
  if (s.agc) out += " G" + std::to_string(*s.agc);
  if (s.attenuator) out += " A" + std::to_string(*s.attenuator);
  return out;
}

}  // namespace meridan
