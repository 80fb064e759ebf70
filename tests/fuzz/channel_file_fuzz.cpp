// Fuzzes the reading of MERIDAN.CHN: any file is read without a fault, a channel it holds is
// recalled as commands the rig side can take, and storing another channel keeps it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_workdir.h"
#include "rig/channel_file.h"
#include "rig/rig_commands.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  meridan::fuzz::enter_private_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the channel recalled; the rest is the file.
  const int channel = data[0] % meridan::kChannelCount;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path(meridan::kChannelFile);
  meridan::fuzz::write_file(path.c_str(), bytes);
  meridan::ChannelFile file{path};
  const std::optional<std::string> stored = file.recall(channel);

  // The recalled commands as the rig's thread takes them, word by word.
  if (stored) {
    meridan::CommandTranslator translator;
    std::vector<meridan::RigOp> ops;
    std::string_view rest = *stored;
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      translator.take(rest.substr(0, space), ops);
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    translator.commit(ops);
    for (const meridan::RigOp& op : ops) {
      if (op.kind == meridan::RigOpKind::mode &&
          (op.mode < 0 || op.mode >= static_cast<int>(meridan::kReceiverModes.size()))) {
        std::abort();
      }
    }
  }

  // Another channel stored into this file: the recalled one is still there as it was.
  const int other = (channel + 1) % meridan::kChannelCount;
  if (!(file.store(other, "F00710000 D2 B1 G0 A0") == meridan::ReplaceStatus::written))
    std::abort();
  if (file.recall(other) != "F00710000 D2 B1 G0 A0") std::abort();
  if (file.recall(channel) != stored) std::abort();
  return 0;
}
