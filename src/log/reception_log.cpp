// The two appends of a logged reception and the message that reports it.
#include "log/reception_log.h"

#include "log/adif_log.h"
#include "log/append_file.h"
#include "log/csv_log.h"
#include "log/decimal_text.h"

namespace meridan {

namespace {

// An empty folder gives the bare file name, so the path is relative to the working directory.
// Otherwise a slash goes in only where the folder lacks one: "logs" and "logs/" both give
// "logs/MERIDAN.CSV".
std::string in_folder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

// The reason of a refused append as the listener reads it.
std::string could_not_add(std::string_view name, const std::string& why) {
  return "Could not add to " + std::string(name) + ": " + why + ".";
}

}  // namespace

Result<std::string> log_reception(const Reception& reception, const std::string& folder) {
  // The callback returns the whole text to add: whatever adif_continuation makes of the present
  // text, then the record. If adif_continuation refuses, that refusal is passed on before a record
  // is built.
  const auto adif = append_to_file(
      in_folder(folder, kAdifLogFile), [&reception](std::string_view now) -> Result<std::string> {
        Result<std::string> before = adif_continuation(now, reception.when);
        if (!before) return before;
        return *before + adif_record(reception);
      });
  if (!adif) return Result<std::string>::refused(could_not_add(kAdifLogFile, adif.reason()));
  // Reached only once the ADIF record is in. A refusal here does not take that record back.
  const auto csv = append_to_file(in_folder(folder, kCsvLogFile),
                                  [&reception](std::string_view now) -> Result<std::string> {
                                    return csv_continuation(now) + csv_log_line(reception);
                                  });
  if (!csv) return Result<std::string>::refused(could_not_add(kCsvLogFile, csv.reason()));
  return logged_message(reception);
}

std::string logged_message(const Reception& reception) {
  // The three places turn hertz into kilohertz, so 5975000 reads as 5975.
  std::string text = "Logged " + decimal_text(reception.hz, 3) + " kHz";
  if (!reception.call.empty()) text += " " + reception.call;
  return text + ".";
}

}  // namespace meridan
