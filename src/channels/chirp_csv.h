// MERIDAN's memory channels in CHIRP's generic CSV layout. The Mode column carries the mode
// (FAX, which CHIRP lacks, goes as USB); what CHIRP has no column for goes into the Comment
// column as "meridan: mode=FAX bw=NARROW agc=SLOW att=ON" (each word only when the channel
// has that setting), so that a file exported and imported again gives the same channels.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace meridan {

using StoredChannels = std::map<int, std::string>;  // number -> the channel's commands

// The header as CHIRP writes it.
inline constexpr std::string_view kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

struct ChirpExport {
  std::string text;                 // the file, CR LF line ends, as CHIRP writes them
  std::vector<std::string> faults;  // "channel 7: ..." for channels that cannot be written
};
ChirpExport chirp_csv_text(const StoredChannels& channels);

struct ChirpImport {
  StoredChannels channels;
  std::vector<std::string> faults;  // "line 5: ..."; the file is refused when there is any
  int names = 0;                    // lines with a name, which MERIDAN's channels do not keep
};
// Reads a file in CHIRP's layout: the columns are found by the header's names, in any order,
// so CHIRP's older layout without RxDtcsCode, CrossMode and Power reads too. Every line is
// checked; each fault is listed.
ChirpImport read_chirp_csv(std::string_view text);

}  // namespace meridan
