// The export and import commands of meridan-channels.
#include "channels/channels_run.h"

#include <algorithm>
#include <ostream>

#include "channels/chirp_csv.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "rig/channel_file.h"

namespace meridan {

namespace {

// A CSV file of 200 channels is a few kilobytes; a much larger one is no channel file.
constexpr std::size_t kLargestImport = 4 << 20;

std::string plural(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " channel" : " channels");
}

// All or nothing: a single fault returns before replace_file, so the file at `path` is not
// touched. Faults and failed writes both give status 1.
int export_channels(const std::string& path, std::ostream& out, std::ostream& err) {
  const ChirpExport csv = chirp_csv_text(ChannelFile(std::string(kChannelFile)).all());
  if (!csv.faults.empty()) {
    for (const std::string& fault : csv.faults) err << kChannelFile << ": " << fault << ".\n";
    err << "Nothing was exported.\n";
    return 1;
  }
  const Result<ReplaceStatus> written = replace_file(path, csv.text);
  if (!written) {
    err << "Could not write " << path << ": " << written.reason() << ".\n";
    return 1;
  }
  const std::size_t lines =
      static_cast<std::size_t>(std::count(csv.text.begin(), csv.text.end(), '\n'));
  // One line of the CSV is not a channel, so 4 line ends are reported as 3 channels.
  out << "Exported " << plural(lines - 1) << " to " << path << ".\n";
  return 0;
}

// The whole CSV is read and checked before the channel file is opened for the change, so a fault
// in a late row cannot leave half an import behind.
int import_channels(const std::string& path, std::ostream& out, std::ostream& err) {
  const FileRead read = read_regular_file_with_state(path, kLargestImport);
  // `cut` is tested before `complete` so that a file over the limit gets its own message, and
  // `bytes` is used only once both tests are passed.
  if (read.cut) {
    err << "Could not read " << path << ": it is larger than 4 MB.\n";
    return 1;
  }
  if (!read.complete) {
    err << "Could not read " << path << ": it is missing or no regular file.\n";
    return 1;
  }
  const ChirpImport csv = read_chirp_csv(*read.bytes);
  if (!csv.faults.empty()) {
    for (const std::string& fault : csv.faults) err << path << " " << fault << ".\n";
    err << "Nothing was imported: " << kChannelFile << " is as it was.\n";
    return 1;
  }
  ChannelFile channels{std::string(kChannelFile)};
  const Result<ReplaceStatus> written = channels.replace_all(csv.channels);
  if (!written) {
    err << "Could not update " << kChannelFile << ": " << written.reason() << ".\n";
    return 1;
  }
  out << "Imported " << plural(csv.channels.size()) << " into " << kChannelFile << ".\n";
  // Only a note: the channels are already stored, and the status stays 0.
  if (csv.names > 0) {
    out << "MERIDAN's channels keep no names: the Name column was not imported.\n";
  }
  return 0;
}

}  // namespace

// Expects the command and one path, without the program's own name. Returns 2 for wrong usage, 1
// when the work failed and 0 when it was done.
int channels_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2 || (arguments[0] != "export" && arguments[0] != "import")) {
    err << kChannelsUsage;
    return 2;
  }
  // The test above leaves "import" as the only other word.
  return arguments[0] == "export" ? export_channels(arguments[1], out, err)
                                  : import_channels(arguments[1], out, err);
}

}  // namespace meridan
