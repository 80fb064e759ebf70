// Reading meridan-import's command line.
#include "import/import_options.h"

#include <charconv>

namespace meridan {

namespace {

// The whole text has to be one decimal number: "12x" stops from_chars before its end, and a number
// too large for int comes back as an error, so both give nullopt. The leading plus is stepped over
// here because from_chars takes a minus sign but no plus; "+3" gives 3.
std::optional<int> parse_int(const std::string& text) {
  int value = 0;
  const char* first = text.data();
  if (!text.empty() && text.front() == '+') ++first;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || first == end) {
    return std::nullopt;
  }
  return value;
}

// "YYYY-MM-DD", a real date.
std::optional<std::chrono::year_month_day> parse_iso_date(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = parse_int(text.substr(0, 4));
  const auto month = parse_int(text.substr(5, 2));
  const auto day = parse_int(text.substr(8, 2));
  // Negative numbers have to go before the casts to unsigned below, which would turn them into
  // huge values.
  if (!year || !month || !day || *month < 1 || *day < 1) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // Catches what the shape and the lower bounds let through, such as month 13 or 2023-02-29.
  if (!date.ok()) return std::nullopt;
  return date;
}

// "Mo, Tu, We, Th, Fr, Sa or Su".
std::string weekday_choices() {
  std::string text;
  for (std::size_t day = 0; day < kWeekdayNames.size(); ++day) {
    // The separator goes in front of each name but the first, and the last name gets " or " in
    // place of the comma.
    if (day > 0) text += day + 1 == kWeekdayNames.size() ? " or " : ", ";
    text += kWeekdayNames[day];
  }
  return text;
}

}  // namespace

Result<ImportOptions> parse_import_arguments(const std::vector<std::string>& arguments) {
  using Refused = Result<ImportOptions>;
  // Help is looked for before anything is checked, so it wins over a bad command, even where it
  // stands as an option's value. The other fields keep their defaults, with an empty
  // schedule_path, so a caller must test help first, as import_main does.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      ImportOptions help;
      help.help = true;
      return help;
    }
  }
  if (arguments.empty() || arguments.front() != "eibi") {
    return Refused::refused(arguments.empty() ? "no schedule format given"
                                              : "unknown schedule format \"" + arguments.front() +
                                                    "\" (the one known is eibi)");
  }
  ImportOptions options;
  bool day_given = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool takes_value = argument == "--day" || argument == "--date" ||
                             argument == "--clock-offset" || argument == "--name-width";
    // Tested before the index moves on: with "eibi --day", i is 1 and the size is 2, so there is
    // nothing at index 2 to read.
    if (takes_value && i + 1 >= arguments.size()) {
      return Refused::refused(argument + " needs a value");
    }
    // Moving i here keeps the value from being read as an option or FILE on the next turn. It is
    // taken whatever it looks like, which lets "--clock-offset -3" work.
    const std::string value = takes_value ? arguments[++i] : std::string();
    if (argument == "--day" || argument == "--date") {
      // Both options write the same filter, so one flag covers them, and repeating either is
      // refused too. For the other options with a value, the last one given wins.
      if (day_given) {
        return Refused::refused("give --day or --date once");
      }
      day_given = true;
      if (argument == "--day") {
        const auto weekday = weekday_from_name(value);
        if (!weekday) {
          return Refused::refused("--day takes " + weekday_choices() + ", not \"" + value + "\"");
        }
        options.filter.kind = DayFilter::Kind::weekday;
        options.filter.weekday = *weekday;
      } else {
        const auto date = parse_iso_date(value);
        if (!date) {
          return Refused::refused("--date takes a date as YYYY-MM-DD, not \"" + value + "\"");
        }
        options.filter.kind = DayFilter::Kind::date;
        options.filter.date = *date;
      }
    } else if (argument == "--clock-offset") {
      const auto hours = parse_int(value);
      if (!hours || *hours < -23 || *hours > 23) {
        return Refused::refused("--clock-offset takes whole hours from -23 to 23, not \"" + value +
                                "\"");
      }
      options.clock_offset = *hours;
    } else if (argument == "--name-width") {
      const auto width = parse_int(value);
      if (!width || *width < 1 || *width > kMaxNameWidth) {
        return Refused::refused("--name-width takes 1 to " + std::to_string(kMaxNameWidth) +
                                ", not \"" + value + "\"");
      }
      options.name_width = *width;
    } else if (argument == "--replace") {
      options.existing_labels = ExistingLabels::replace;
    } else if (argument == "--accept-truncated") {
      options.accept_truncated = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--dry-run") {
      options.write_mode = WriteMode::dry_run;
    } else if (argument.starts_with("--")) {
      return Refused::refused("unknown option " + argument);
    } else if (!options.schedule_path.empty()) {
      // A path already set marks that FILE was seen.
      return Refused::refused("one schedule file at a time");
    } else {
      options.schedule_path = argument;
    }
  }
  if (options.schedule_path.empty()) {
    return Refused::refused("no schedule file given");
  }
  return options;
}

}  // namespace meridan
