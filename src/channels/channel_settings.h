// What a stored channel holds, read from its commands ("F00710000 D2 B1 G0 A1") and written
// back in the order a store writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace meridan {

struct ChannelSettings {
  long long hz = 0;
  int mode = 4;                   // D0..D6, the mode buttons
  std::optional<int> bandwidth;   // B0..B3
  std::optional<int> agc;         // G0 Slow, G1 Fast, G2 Off
  std::optional<int> attenuator;  // A0 Off, A1 On
};

// The settings of a channel's commands; refused (with a sentence without its full stop) when
// a command is none a channel keeps, a kind comes twice, the frequency or the mode is missing
// or the frequency lies outside the receiver's range.
Result<ChannelSettings> decode_channel(std::string_view commands);
std::string encode_channel(const ChannelSettings& settings);

// Whether the frequency is one the receiver tunes to: within its range, on its 10 Hz steps.
// The reason says which it is not.
Result<long long> receiver_frequency(long long hz);

}  // namespace meridan
