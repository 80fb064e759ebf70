// Reading and rewriting the channel file: lines "007 F00710000 D2 B1 G0 A0", in channel order.
#include "rig/channel_file.h"

#include <cstdio>
#include <map>

#include "platform/regular_file.h"
#include "platform/text_number.h"

namespace meridan {

namespace {

using Channels = std::map<int, std::string>;

// Lines that are not "NNN COMMANDS" with NNN in 0..199 are dropped.
Channels read_channels(const std::string& path) {
  Channels channels;
  File file = open_regular_file(path);
  if (!file) return channels;
  std::string line;
  int ch = 0;
  auto take_line = [&] {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    const std::size_t space = line.find(' ');
    if (space != std::string::npos && space > 0) {
      const long long n = leading_integer(std::string_view(line).substr(0, space));
      if (line[0] >= '0' && line[0] <= '9' && n < kChannelCount) {
        channels[static_cast<int>(n)] = line.substr(space + 1);
      }
    }
    line.clear();
  };
  while ((ch = std::fgetc(file.get())) != EOF) {
    if (ch == '\n') {
      take_line();
    } else if (line.size() < 256) {
      line += static_cast<char>(ch);
    }
  }
  if (!line.empty()) take_line();
  return channels;
}

std::string channels_text(const Channels& channels) {
  std::string text;
  for (const auto& [n, stored] : channels) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d ", n);
    text += number;
    text += stored;
    text += '\n';
  }
  return text;
}

}  // namespace

ReplaceStatus ChannelFile::store(int channel, std::string_view commands) {
  if (channel < 0 || channel >= kChannelCount) return ReplaceStatus::failed;
  Channels channels = read_channels(path_);
  channels[channel] = std::string(commands);
  return replace_file(path_, channels_text(channels)).status;
}

std::map<int, std::string> ChannelFile::all() const {
  return read_channels(path_);
}

ReplaceResult ChannelFile::replace_all(const std::map<int, std::string>& channels) {
  for (const auto& entry : channels) {
    if (entry.first < 0 || entry.first >= kChannelCount) {
      return {ReplaceStatus::failed, "There is no memory channel " + std::to_string(entry.first)};
    }
  }
  return replace_file(path_, channels_text(channels));
}

std::optional<std::string> ChannelFile::recall(int channel) const {
  const Channels channels = read_channels(path_);
  const auto it = channels.find(channel);
  if (it == channels.end()) return std::nullopt;
  return it->second;
}

}  // namespace meridan
