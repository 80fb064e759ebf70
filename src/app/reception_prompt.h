// F4's reception log: the SINPO prompt's texts, the entry made of what MERIDAN knows at the
// moment, and the message the appends leave on the message line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "labels/label_list.h"
#include "labels/schedule_details.h"
#include "log/reception.h"
#include "platform/message_sink.h"
#include "platform/platform.h"

namespace meridan {

inline constexpr std::string_view kSinpoPrompt = "SINPO, five digits 1-5 (Enter: none):";

// The prompt once more after a refused code, the reason first, so that it shows on the line
// the new prompt blanks: "A SINPO code has five digits, not 3. SINPO (Enter: none):". Short
// enough to leave room for the answer.
std::string sinpo_prompt_again(std::string_view reason);

// The clock's shifted time taken as UTC, as the hour databases are chosen by it: the hour
// shifted as the Time field shows it, on the platform's date moved to the day before or after
// when the shift crosses midnight.
UtcTime shifted_utc(const TimeOfDay& time, const CalendarDate& date, int timeshift);

// What the receiver is on when the reception is logged.
struct ReceptionFacts {
  UtcTime when;
  double khz = 0.0;
  std::string_view mode;  // the selected mode button's caption
  // The strength in dB over S9, when the receiver reports one.
  std::optional<double> strength_db;
};

// The entry: the facts, the label at the frequency (exact kHz, else the nearest within 2 kHz)
// with what the schedule's details say of it, and the SINPO code.
Reception reception_entry(const ReceptionFacts& facts, const LabelList& labels,
                          const ScheduleDetails& details, std::optional<std::string> sinpo);

// Appends the entry to MERIDAN.ADI and MERIDAN.CSV in `folder`: "Logged 5975 kHz BBC." as
// good news, or why it could not be added.
Message log_reception_message(const Reception& entry, const std::string& folder);

}  // namespace meridan
