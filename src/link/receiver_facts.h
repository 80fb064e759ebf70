// What the receiver offers, written once: its modes, bandwidths, AGC and attenuator settings
// with the commands that choose them, the network protocol's numbers for them, and the
// frequency range it tunes. The panel, the rig backends, the network port and the receiver
// monitor all read these tables.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace meridan {

struct ReceiverChoice {
  std::string_view name;     // the button's caption, the protocol's and the monitor's name
  std::string_view command;  // what the receiver is sent to choose it
};

// In the order of the mode buttons, 1..7: command Dn is mode button n + 1.
inline constexpr std::array<ReceiverChoice, 7> kReceiverModes = {{
    {"RTTY", "D0"},
    {"CW", "D1"},
    {"USB", "D2"},
    {"LSB", "D3"},
    {"AM", "D4"},
    {"FM", "D5"},
    {"FAX", "D6"},
}};

// Mode names a rig may report or a network client may ask for that have no button of their
// own, and the mode (0..6, as kReceiverModes) that stands for each: a rig reporting one shows
// that button, and a client asking for one gets that button pressed.
struct ReceiverModeAlias {
  std::string_view name;
  int mode;
};
inline constexpr std::array<ReceiverModeAlias, 10> kReceiverModeAliases = {{
    {"RTTYR", 0},
    {"CWR", 1},
    {"CWU", 1},
    {"CWL", 1},
    {"PKTUSB", 2},
    {"PKTLSB", 3},
    {"SAM", 4},
    {"AMS", 4},
    {"PKTFM", 5},
    {"WFM", 5},
}};

// The mode (0..6, as kReceiverModes) a mode name stands for: a button's own or an alias's;
// nothing for any other name.
constexpr std::optional<int> receiver_mode_of_name(std::string_view name) {
  for (std::size_t i = 0; i < kReceiverModes.size(); ++i) {
    if (kReceiverModes[i].name == name) return static_cast<int>(i);
  }
  for (const ReceiverModeAlias& alias : kReceiverModeAliases) {
    if (alias.name == name) return alias.mode;
  }
  return std::nullopt;
}

// In the order of the bandwidth buttons, 1..4: command Bn is bandwidth button n + 1.
inline constexpr std::array<ReceiverChoice, 4> kReceiverBandwidths = {{
    {"WIDE", "B0"},
    {"INTER", "B1"},
    {"NARROW", "B2"},
    {"AUX", "B3"},
}};

// The AGC settings in the order of their commands: command Gn is entry n. `rig_value` is the
// number the rig library and the network protocol give the setting.
struct ReceiverAgc {
  std::string_view name;     // the switch's caption for the state, the monitor's name
  std::string_view command;  // what the receiver is sent to choose it
  int rig_value;
};
inline constexpr std::array<ReceiverAgc, 3> kReceiverAgc = {{
    {"Slow", "G0", 3},
    {"Fast", "G1", 2},
    {"Off", "G2", 0},
}};
// The AGC switch's states Off, Slow, Fast, as entries of kReceiverAgc.
inline constexpr std::array<std::size_t, 3> kAgcSwitchOrder = {2, 0, 1};

// The attenuator Off and On: command An is entry n.
inline constexpr std::array<ReceiverChoice, 2> kReceiverAttenuator = {{
    {"Off", "A0"},
    {"On", "A1"},
}};
// The attenuator's one step in dB, as the network port announces it.
inline constexpr int kReceiverAttenuatorDb = 10;

// The network protocol's bit for each mode, as kReceiverModes.
inline constexpr std::array<unsigned, kReceiverModes.size()> kProtocolModeBits = {
    0x10, 0x2, 0x4, 0x8, 0x1, 0x20, 0x8000};
// The network protocol's bits of the levels the receiver has.
inline constexpr unsigned long long kProtocolLevelAtt = 1ULL << 1;
inline constexpr unsigned long long kProtocolLevelAgc = 1ULL << 17;
inline constexpr unsigned long long kProtocolLevelStrength = 1ULL << 30;

// The frequencies a typed entry (and so a network client) may tune to, in kHz.
inline constexpr double kReceiverMinKhz = 90.0;
inline constexpr double kReceiverMaxKhz = 33999.0;
// The receiver tunes in steps of 10 Hz.
inline constexpr long long kReceiverStepHz = 10;

// The highest frequency MERIDAN shows and sends itself: the top of range 6 of the band plan,
// which the bar tunes to beyond the typed range.
inline constexpr long long kShownMaxHz = 37'100'000;
// Whether a frequency that comes from outside (a rig's reading, a stored channel) is one
// MERIDAN shows and sends itself; any other is not taken up.
constexpr bool is_shown_frequency(long long hz) {
  return hz > 0 && hz <= kShownMaxHz;
}

}  // namespace meridan
