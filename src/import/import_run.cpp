// Running an import: reading, merging, writing and reporting.
#include "import/import_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>

#include "config/settings.h"
#include "import/bounded_read.h"
#include "import/schedule.h"
#include "import/summary_table.h"
#include "labels/label_files.h"
#include "labels/label_line.h"
#include "labels/label_text.h"
#include "labels/other_writer.h"
#include "labels/schedule_details.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"
#include "platform/result.h"
#include "platform/unique_fd.h"

namespace meridan {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMalformedShown = 5;
constexpr std::string_view kBackupSuffix = ".orig";

enum class HourFileStatus { read, absent, refused };

// An hour file as it is now: its bytes and labels, read as the program reads them, and the
// lines that are no labels (blank ones aside).
struct HourFile {
  HourFileStatus status = HourFileStatus::absent;
  std::string refusal;  // why it cannot be read, for HourFileStatus::refused
  std::string bytes;
  LabelList labels;
  std::vector<int> bad_lines;

  bool exists() const { return status == HourFileStatus::read; }
};

HourFile refused_hour_file(std::string reason) {
  HourFile file;
  file.status = HourFileStatus::refused;
  file.refusal = std::move(reason);
  return file;
}

HourFile read_hour_file(const std::string& path) {
  HourFile file;
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (!fs::exists(status)) return file;
  if (!fs::is_regular_file(status)) return refused_hour_file(path + " is not a file");
  // Read as MERIDAN reads it: never through another user's link, never waiting on a read.
  errno = 0;
  auto bytes = read_regular_file(path);
  if (!bytes) {
    const int read_errno = errno;
    const Result<LinkEnd> link = follow_links(path);
    return refused_hour_file(
        !link ? path + ": " + link.reason()
              : "cannot read " + path +
                    (read_errno != 0 ? ": " + std::string(std::strerror(read_errno)) : ""));
  }
  file.status = HourFileStatus::read;
  file.bytes = std::move(*bytes);
  int line_number = 0;
  read_label_text(file.bytes, [&](std::string_view line, const std::optional<ParsedLabel>& label) {
    ++line_number;
    if (label) {
      file.labels.store_label(label->name, label->khz);
    } else if (line.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      file.bad_lines.push_back(line_number);
    }
  });
  return file;
}

std::string line_list(const std::vector<int>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < kMalformedShown; ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
  }
  if (lines.size() > kMalformedShown) text += ", ...";
  return text;
}

std::string weekday_name(int weekday) {
  return std::string(kWeekdayNames[static_cast<std::size_t>(weekday)]);
}

std::string filter_text(const DayFilter& filter) {
  switch (filter.kind) {
    case DayFilter::Kind::any_day:
      return "any day";
    case DayFilter::Kind::weekday:
      return "on " + weekday_name(filter.weekday);
    case DayFilter::Kind::date: {
      std::ostringstream text;
      text << "on " << static_cast<int>(filter.date.year()) << '-' << std::setfill('0')
           << std::setw(2) << static_cast<unsigned>(filter.date.month()) << '-' << std::setw(2)
           << static_cast<unsigned>(filter.date.day());
      return text.str();
    }
  }
  return {};
}

void print_changes(std::ostream& out, const std::string& path, const HourMerge& merge) {
  for (const LabelChange& change : merge.changes) {
    out << "  " << path << ": ";
    if (change.added) {
      out << "add " << khz_text(change.khz) << " \"" << change.new_name << "\"\n";
    } else {
      out << "replace " << khz_text(change.khz) << " \"" << change.old_name << "\" with \""
          << change.new_name << "\"\n";
    }
  }
}

// The settings MERIDAN would use here. MERIDAN.INI is only read, never created or written:
// with no file at all the built-in data path is used (and said); a file that is there but
// cannot be read refuses the import, since its data path is unknown.
std::optional<Settings> current_settings(std::ostream& out, std::ostream& err) {
  const std::string name(kSettingsFile);
  // Opened as MERIDAN opens it: never through another user's link, never a FIFO or device.
  // What goes past the limit is not read.
  constexpr std::size_t kLimit = 1u << 16;
  FileRead read = read_regular_file_with_state(name, kLimit);
  if (read.status == OpenStatus::missing) {
    out << "No " << name << " here: using MERIDAN's built-in data path " << Settings{}.datapath
        << ".\n";
    return Settings{};
  }
  const auto refuse = [&](const std::string& reason) -> std::optional<Settings> {
    err << "meridan-import: cannot read " << name << ": " << reason
        << ". Its data path is unknown, so nothing was written.\n";
    return std::nullopt;
  };
  if (read.status == OpenStatus::refused) return refuse(read.why);
  if (read.bytes && !read.complete && !read.cut) return refuse(read.why);
  const std::string bytes = std::move(read.bytes).value_or(std::string());
  std::istringstream in(bytes);
  Settings settings;
  CommandMemory memory;
  read_settings_from(in, settings, memory);
  return settings;
}

std::string two_digits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

std::string clock_text(int minute) {
  return two_digits(minute / kMinutesPerHour) + two_digits(minute % kMinutesPerHour);
}

// "hhmm-hhmm" as the schedule writes it: a broadcast past midnight ends at its clock time.
std::string time_text(const Broadcast& broadcast) {
  const int end = broadcast.end_minute > kMinutesPerDay ? broadcast.end_minute - kMinutesPerDay
                                                        : broadcast.end_minute;
  return clock_text(broadcast.start_minute) + "-" + clock_text(end);
}

// The details file text of one hour: those already there, with the imported labels' over
// them; nothing when that is what the file holds already.
std::optional<std::string> merged_details(const std::string& path, const HourLabels& planned,
                                          const std::vector<Broadcast>& broadcasts) {
  const ScheduleDetails before = load_details_file(path);
  ScheduleDetails details = before;
  for (const auto& [khz, index] : planned.named_by) {
    const Broadcast& broadcast = broadcasts[index];
    details[stored_khz(khz)] = {planned.labels.at(khz), broadcast.station, broadcast.language,
                                time_text(broadcast),   broadcast.target,  broadcast.days_text,
                                broadcast.station_text};
  }
  if (!before.empty() && details == before) return std::nullopt;
  return details_file_text(details);
}

// A frequency of whole kHz as the user reads it: "90", "33999".
std::string whole_khz(double khz) {
  return std::to_string(static_cast<long long>(khz));
}

std::string count_text(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The schedule the import reads, or why nothing is written: it cannot be read, is no schedule,
// or looks cut short without --accept-truncated.
Result<Schedule> read_schedule(const ImportOptions& options) {
  const Result<std::string> read = read_bounded(options.schedule_path);
  if (!read) {
    return Result<Schedule>::refused("cannot read " + options.schedule_path + ": " + read.reason() +
                                     ". Nothing was written.");
  }
  Schedule schedule = parse_schedule(*read);
  if (!schedule.has_header || schedule.broadcasts.empty()) {
    return Result<Schedule>::refused(
        options.schedule_path + " is not a schedule: " +
        (schedule.has_header
             ? (schedule.out_of_range.empty() ? "no line in it is a well-formed broadcast"
                                              : "none of its broadcasts is on a frequency from " +
                                                    whole_khz(kLowestLabelKhz) + " to " +
                                                    whole_khz(kHighestLabelKhz) + " kHz")
             : "it does not start with the header line \"kHz:75;Time(UTC):93;...\"") +
        ". Nothing was written.");
  }
  if (!schedule.truncated.empty() && !options.accept_truncated) {
    return Result<Schedule>::refused(options.schedule_path +
                                     " looks cut short: " + schedule.truncated +
                                     ". Nothing was written; fetch the file again, or give "
                                     "--accept-truncated to import what it holds.");
  }
  return schedule;
}

// The data directory the hour files go to, made unless this is a dry run; refused when it is
// reached through another user's link or cannot be made.
Result<void> ready_data_directory(const std::string& directory, bool dry_run) {
  // The folder obeys the rule its files do: another user's link there is not written through.
  if (const Result<LinkEnd> folder = follow_folder_links(directory.empty() ? "." : directory);
      !folder) {
    return Result<void>::refused("the data directory " + directory + " " + folder.reason() +
                                 ". Nothing was written.");
  }
  if (!directory.empty() && !dry_run) {
    std::error_code code;
    fs::create_directories(directory, code);
    if (!fs::is_directory(directory)) {
      return Result<void>::refused("the data directory " + directory + " cannot be made" +
                                   (code ? ": " + code.message() : std::string()) +
                                   ". Nothing was written.");
    }
  }
  return {};
}

// What the schedule holds and how it is imported, before the hours are.
void print_schedule_report(std::ostream& out, const ImportOptions& options,
                           const Schedule& schedule) {
  const bool dry_run = options.write_mode == WriteMode::dry_run;
  out << "Schedule " << options.schedule_path << ": "
      << count_text(schedule.broadcasts.size(), "broadcast", "broadcasts") << ", "
      << count_text(schedule.malformed.size(), "line", "lines") << " skipped as malformed";
  if (!schedule.out_of_range.empty()) {
    out << ", " << count_text(schedule.out_of_range.size(), "broadcast", "broadcasts")
        << " left out below " << whole_khz(kLowestLabelKhz) << " or above "
        << whole_khz(kHighestLabelKhz) << " kHz ("
        << (schedule.out_of_range.size() == 1 ? "line " : "lines ")
        << line_list(schedule.out_of_range) << " of the file)";
  }
  out << ".\n";
  for (std::size_t i = 0; i < schedule.malformed.size() && i < kMalformedShown; ++i) {
    out << "  line " << schedule.malformed[i].line_number << ": " << schedule.malformed[i].reason
        << "\n";
  }
  if (schedule.malformed.size() > kMalformedShown) {
    out << "  ... and " << schedule.malformed.size() - kMalformedShown << " more\n";
  }
  if (!schedule.truncated.empty()) {
    out << "The file looks cut short (" << schedule.truncated << "); imported as it is.\n";
  }
  out << "Hours " << filter_text(options.filter) << ", MERIDAN's clock at UTC"
      << (options.clock_offset < 0 ? "" : "+") << options.clock_offset
      << (dry_run ? ". Dry run: nothing is written.\n" : ".\n");
}

// What one import shares over its hours.
struct ImportJob {
  const ImportOptions& options;
  const Schedule& schedule;
  const Settings& settings;
  std::ostream& out;
  std::ostream& err;
};

// How one hour went: its row of the summary, when its hour file was merged (even if its
// details file then could not be written), and whether anything failed.
struct HourOutcome {
  std::optional<TableRow> row;
  bool failed = false;
};

HourOutcome hour_failed() {
  return HourOutcome{std::nullopt, true};
}

// Merges the planned labels of one hour of the schedule into its hour file (and the details
// file beside it), or says what is left as it is.
HourOutcome import_hour(const ImportJob& job, int hour, const HourLabels& planned) {
  const ImportOptions& options = job.options;
  std::ostream& out = job.out;
  std::ostream& err = job.err;
  const bool dry_run = options.write_mode == WriteMode::dry_run;
  const int database = hour_of_day(hour + options.clock_offset);
  const std::string path = hour_file_name(job.settings.datapath, database);
  const HourFile file = read_hour_file(path);
  if (file.status == HourFileStatus::refused) {
    err << "meridan-import: " << file.refusal << ": hour " << hour << " left as it is.\n";
    return hour_failed();
  }
  const HourMerge merge = merge_labels(file.labels, planned.labels, options.existing_labels);
  const std::string text = label_file_text(merge.labels, LabelsWritten::every_label);
  const bool changes = !file.exists() || text != file.bytes;
  const std::string backup = path + std::string(kBackupSuffix);
  const bool make_backup = changes && file.exists() && !fs::exists(fs::symlink_status(backup));
  if (changes && !file.bad_lines.empty()) {
    const bool one = file.bad_lines.size() == 1;
    out << "  " << path << (one ? ": line " : ": lines ") << line_list(file.bad_lines)
        << (one ? " holds" : " hold") << " no label and" << (one ? " is" : " are") << " left out ("
        << (make_backup ? "the file as it is now is kept as " + backup
                        : backup + " holds the file as it was before the first import")
        << ").\n";
  }
  // Each change is listed only when asked for: a season's schedule makes tens of
  // thousands of them, and the summary below counts them per hour.
  if (options.verbose) print_changes(out, path, merge);
  HourOutcome outcome;
  if (dry_run) {
    if (make_backup && options.verbose) {
      out << "  " << path << ": would keep a copy as " << backup << "\n";
    }
  } else {
    if (changes) {
      if (make_backup) {
        const Result<ReplaceStatus> kept = replace_file(backup, file.bytes);
        if (!kept) {
          err << "meridan-import: cannot write " << backup << " (" << kept.reason() << "): " << path
              << " left as it is.\n";
          return hour_failed();
        }
      }
      // Under the file's lock: labels another program added since it was read stay.
      int taken = 0;
      const Result<ReplaceStatus> written =
          rewrite_file(path, [&](const std::optional<std::string>& now) {
            if (!now || *now == file.bytes) return text;
            LabelList labels = merge.labels;
            taken = take_labels_added_elsewhere(
                file.exists() ? std::optional(file.bytes) : std::nullopt, *now, labels);
            return label_file_text(labels, LabelsWritten::every_label);
          });
      if (!written) {
        err << "meridan-import: cannot write " << path << " (" << written.reason()
            << "): it is left as it was.\n";
        return hour_failed();
      }
      if (taken > 0) {
        out << "  " << path << ": " << taken
            << " labels another program added since it was read are kept.\n";
      }
    }
    const std::string details_path = details_file_name(path);
    const auto details = planned.named_by.empty()
                             ? std::nullopt
                             : merged_details(path, planned, job.schedule.broadcasts);
    if (details) {
      const Result<ReplaceStatus> written = replace_file(details_path, *details);
      if (!written) {
        err << "meridan-import: cannot write " << details_path << " (" << written.reason()
            << "): the dial's readout of hour " << hour << " lacks the schedule's details.\n";
        outcome.failed = true;
      }
    }
  }
  outcome.row = TableRow{two_digits(hour), path, merge.counts};
  return outcome;
}

// The table of the hours and what the plan chose, after the hours.
void print_import_summary(std::ostream& out, const ImportOptions& options, const ImportPlan& plan,
                          std::vector<TableRow> rows) {
  MergeCounts total;
  for (const TableRow& row : rows) {
    total.added += row.counts.added;
    total.kept += row.counts.kept;
    total.replaced += row.counts.replaced;
    total.same += row.counts.same;
  }
  rows.push_back({"all", "", total});
  out << "Labels per hour file:\n" << summary_table(rows);
  out << count_text(static_cast<std::size_t>(plan.shared), "broadcast", "broadcasts")
      << " shared a frequency and hour with another, and so a label (the lowest P, then the "
         "first in the file, gives its name).\n";
  if (!plan.choices.empty()) {
    out << "Stations on the air in the same hour would have shared a name; the later in the "
           "file got another:\n";
    for (const NameChoice& choice : plan.choices) {
      out << "  \"" << choice.station << "\" is " << choice.chosen << ", as " << choice.wanted
          << " is \"" << choice.holder << "\"\n";
    }
  }
  if (total.kept > 0 && options.existing_labels == ExistingLabels::keep) {
    out << "Labels already in the files were kept; --replace gives their frequencies the "
        << "imported names.\n";
  }
}

}  // namespace

int run_import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  const Result<Schedule> schedule = read_schedule(options);
  if (!schedule) {
    err << "meridan-import: " << schedule.reason() << "\n";
    return kImportFailed;
  }
  const auto found_settings = current_settings(out, err);
  if (!found_settings) return kImportFailed;
  const Settings& settings = *found_settings;
  const Result<void> directory = ready_data_directory(data_directory(settings.datapath),
                                                      options.write_mode == WriteMode::dry_run);
  if (!directory) {
    err << "meridan-import: " << directory.reason() << "\n";
    return kImportFailed;
  }
  print_schedule_report(out, options, *schedule);

  const ImportPlan plan = plan_import(schedule->broadcasts, options.filter, options.name_width);
  const ImportJob job{options, *schedule, settings, out, err};
  std::vector<TableRow> rows;
  int status = kImportOk;
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    HourOutcome outcome = import_hour(job, hour, plan.hours[static_cast<std::size_t>(hour)]);
    if (outcome.failed) status = kImportFailed;
    if (outcome.row) rows.push_back(std::move(*outcome.row));
  }
  print_import_summary(out, options, plan, std::move(rows));
  return status;
}

int import_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const auto options = parse_import_arguments(arguments);
  if (!options) {
    err << "meridan-import: " << options.reason() << "\n" << kImportUsage;
    return kImportBadCommand;
  }
  if (options->help) {
    out << kImportUsage;
    return kImportOk;
  }
  try {
    return run_import(*options, out, err);
  } catch (const std::bad_alloc&) {
    // Files already replaced are whole (each is replaced atomically); the rest stay as they were.
    err << "meridan-import: out of memory; the hour files not yet written are left as they "
           "were.\n";
    return kImportFailed;
  }
}

}  // namespace meridan
