// Reading and rewriting the channel file: lines "007 F00710000 D2 B1 G0 A0", in channel order.
#include "rig/channel_file.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/regular_file.h"
#include "platform/text_number.h"

namespace meridan {

namespace {

using Channels = std::map<int, std::string>;

// What is read of a line, and of the commands in it.
constexpr std::size_t kMaxLine = 256;
constexpr std::size_t kMaxCommands = kMaxLine - 16;

// Lines that are not "NNN COMMANDS" with NNN in 0..199 are dropped.
Channels parse_channels(std::string_view text) {
  Channels channels;
  std::string line;
  auto take_line = [&] {
    // The commands are kept short of the line's limit, so the line written back ("NNN " and
    // the commands) is read as it was, however the number was written.
    std::size_t space = line.find(' ');
    if (space != std::string::npos) line.resize(std::min(line.size(), space + 1 + kMaxCommands));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    space = line.find(' ');
    if (space != std::string::npos && space > 0) {
      const long long n = leading_integer(std::string_view(line).substr(0, space));
      if (line[0] >= '0' && line[0] <= '9' && n < kChannelCount) {
        channels[static_cast<int>(n)] = line.substr(space + 1);
      }
    }
    line.clear();
  };
  for (const char ch : text) {
    if (ch == '\n') {
      take_line();
    } else if (line.size() < kMaxLine) {
      line += ch;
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

Result<ReplaceStatus> ChannelFile::store(int channel, std::string_view commands) {
  if (channel < 0 || channel >= kChannelCount) {
    return Result<ReplaceStatus>::refused("There is no memory channel " + std::to_string(channel));
  }
  // Read and merged under the folder's lock, so a channel another window stored a moment
  // ago is kept.
  const auto merged = [&](const std::optional<std::string>& now) {
    Channels channels = parse_channels(now.value_or(std::string()));
    channels[channel] = std::string(commands);
    return channels_text(channels);
  };
  return rewrite_file(path_, merged);
}

std::map<int, std::string> ChannelFile::all() const {
  return parse_channels(read_regular_file(path_).value_or(std::string()));
}

Result<ReplaceStatus> ChannelFile::replace_all(const std::map<int, std::string>& channels) {
  for (const auto& entry : channels) {
    if (entry.first < 0 || entry.first >= kChannelCount) {
      return Result<ReplaceStatus>::refused("There is no memory channel " +
                                            std::to_string(entry.first));
    }
  }
  // Under the folder's lock, as a store is.
  return rewrite_file(path_,
                      [&](const std::optional<std::string>&) { return channels_text(channels); });
}

std::optional<std::string> ChannelFile::recall(int channel) const {
  const Channels channels = parse_channels(read_regular_file(path_).value_or(std::string()));
  const auto it = channels.find(channel);
  if (it == channels.end()) return std::nullopt;
  return it->second;
}

}  // namespace meridan
