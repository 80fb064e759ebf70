// Logging a reception: one record added to each of the two log files of a folder.
#pragma once

#include <string>
#include <string_view>

#include "log/reception.h"
#include "platform/result.h"

namespace meridan {

inline constexpr std::string_view kAdifLogFile = "MERIDAN.ADI";
inline constexpr std::string_view kCsvLogFile = "MERIDAN.CSV";

// Appends the reception to MERIDAN.ADI, then to MERIDAN.CSV, in `folder`. The value is the
// message that says so ("Logged 5975 kHz BBC."); a refusal's reason is a sentence naming the
// file that could not be added to ("Could not add to MERIDAN.ADI: No space left on device.").
// When the ADIF file refuses, the CSV file is not touched.
Result<std::string> log_reception(const Reception& reception, const std::string& folder);

// "Logged 5975 kHz BBC.", or "Logged 5975 kHz." for a frequency without a label.
std::string logged_message(const Reception& reception);

}  // namespace meridan
