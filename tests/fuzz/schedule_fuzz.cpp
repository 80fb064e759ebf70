// Fuzzes the schedule reader and the naming of its stations: parse_schedule on any bytes, then
// the plan of every hour, under a name width and a day filter taken from the input's first
// byte. Every label frequency must be tunable, every name short, capitals and digits only,
// and the details text of an hour must read back to the same names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "import/hour_plan.h"
#include "import/schedule.h"
#include "import/short_name.h"
#include "labels/schedule_details.h"

namespace {

void check_name(const std::string& name, int width) {
  if (name.size() > static_cast<std::size_t>(width)) std::abort();
  for (const char ch : name) {
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int width = 1 + data[0] % meridan::kMaxNameWidth;
  meridan::DayFilter filter;
  if (data[0] & 0x80) {
    filter.kind = meridan::DayFilter::Kind::date;
    filter.date = std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(2),
                                              std::chrono::day(29 - (data[0] & 0x0F) % 2)};
    if (!filter.date.ok()) filter.date = std::chrono::year(2028) / 2 / 29;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_name(meridan::short_station_name(bytes.substr(0, 200), width), width);

  const meridan::Schedule schedule = meridan::parse_schedule(bytes);
  const meridan::ImportPlan plan = meridan::plan_import(schedule.broadcasts, filter, width);
  for (const meridan::HourLabels& hour : plan.hours) {
    meridan::ScheduleDetails details;
    for (const auto& [khz, name] : hour.labels) {
      if (!(khz >= meridan::kLowestLabelKhz && khz <= meridan::kHighestLabelKhz)) std::abort();
      check_name(name, width);
      const meridan::Broadcast& broadcast = schedule.broadcasts.at(hour.named_by.at(khz));
      details[meridan::stored_khz(khz)] = {name,
                                           broadcast.station,
                                           broadcast.language,
                                           "0000-2400",
                                           broadcast.target,
                                           broadcast.days_text,
                                           broadcast.station_text};
    }
    const meridan::ScheduleDetails read =
        meridan::parse_details_file(meridan::details_file_text(details));
    // Two frequencies of one "%f" text are one entry of the file.
    if (read.size() != details.size()) std::abort();
    for (const auto& [khz, entry] : details) {
      if (read.count(khz) == 0 || read.at(khz).name != entry.name) std::abort();
    }
  }
  return 0;
}
