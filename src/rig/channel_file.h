// The 200 memory channels MERIDAN keeps itself for a rig that has no memory of its own: one
// line per stored channel, the number and the panel's commands that make up its settings.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replace_file.h"

namespace meridan {

inline constexpr std::string_view kChannelFile = "MERIDAN.CHN";
constexpr int kChannelCount = 200;

class ChannelFile {
 public:
  explicit ChannelFile(std::string path) : path_(std::move(path)) {}

  // Stores "F00710000 D2 B1 G0 A0" as channel n (0..199), replacing the file atomically;
  // failed for a channel number out of range too.
  Result<ReplaceStatus> store(int channel, std::string_view commands);
  // The commands stored as channel n, or nothing when it was never stored.
  std::optional<std::string> recall(int channel) const;
  // Every stored channel: number -> commands.
  std::map<int, std::string> all() const;
  // Makes the file hold exactly these channels (numbers 0..199), replacing it atomically.
  Result<ReplaceStatus> replace_all(const std::map<int, std::string>& channels);

 private:
  std::string path_;
};

}  // namespace meridan
