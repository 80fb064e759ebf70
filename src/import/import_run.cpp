// Running an import: reading, merging, writing and reporting.
#include "import/import_run.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/settings.h"
#include "import/schedule.h"
#include "labels/label_files.h"
#include "labels/label_line.h"
#include "labels/other_writer.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"

namespace meridan {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMalformedShown = 5;
constexpr std::string_view kBackupSuffix = ".orig";

std::optional<std::string> read_whole_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(bytes).str();
}

// An hour file as it is now: its bytes and labels, read as the program reads them, and the
// lines that are no labels (blank ones aside).
struct HourFile {
  bool exists = false;
  std::string bytes;
  LabelList labels;
  std::vector<int> bad_lines;
};

std::optional<HourFile> read_hour_file(const std::string& path, std::string& error) {
  HourFile file;
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (!fs::exists(status)) return file;
  if (!fs::is_regular_file(status)) {
    error = path + " is not a file";
    return std::nullopt;
  }
  // Read as MERIDAN reads it: never through another user's link, never waiting on a read.
  auto bytes = read_regular_file(path);
  if (!bytes) {
    const LinkEnd link = follow_links(path);
    error = link.status == LinkStatus::refused ? path + ": " + link.why : "cannot read " + path;
    return std::nullopt;
  }
  file.exists = true;
  file.bytes = std::move(*bytes);
  int line_number = 0;
  const auto on_line = [&](std::string_view line) {
    ++line_number;
    if (const auto label = parse_label_line(line)) {
      file.labels.store_label(label->name, label->khz);
    } else if (line.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      file.bad_lines.push_back(line_number);
    }
  };
  LabelLineSplitter splitter;
  splitter.feed(file.bytes, on_line);
  splitter.finish(on_line);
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
  constexpr std::string_view kNames[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  return std::string(kNames[weekday]);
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

// The settings MERIDAN would use here, without creating MERIDAN.INI.
Settings current_settings(std::ostream& out, std::ostream& err) {
  Settings settings;
  if (fs::exists(std::string(kSettingsFile))) {
    CommandMemory memory;
    read_settings(settings, memory, SettingsHooks{}, err);
  } else {
    out << "No " << kSettingsFile << " here: using MERIDAN's built-in data path "
        << settings.datapath << ".\n";
  }
  return settings;
}

}  // namespace

int run_import(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  const auto bytes = read_whole_file(options.schedule_path);
  if (!bytes) {
    err << "meridan-import: cannot read " << options.schedule_path << "\n";
    return kImportFailed;
  }
  const Schedule schedule = parse_schedule(*bytes);
  if (!schedule.has_header || schedule.broadcasts.empty()) {
    err << "meridan-import: " << options.schedule_path << " is not a schedule: "
        << (schedule.has_header
                ? "no line in it is a well-formed broadcast"
                : "it does not start with the header line \"kHz:75;Time(UTC):93;...\"")
        << ". Nothing was written.\n";
    return kImportFailed;
  }

  const bool dry_run = options.write_mode == WriteMode::dry_run;
  const Settings settings = current_settings(out, err);
  const std::string directory = data_directory(settings.datapath);
  if (!directory.empty() && !dry_run) {
    std::error_code code;
    fs::create_directories(directory, code);
    if (!fs::is_directory(directory)) {
      err << "meridan-import: the data directory " << directory << " cannot be made. Nothing "
          << "was written.\n";
      return kImportFailed;
    }
  }

  out << "Schedule " << options.schedule_path << ": " << schedule.broadcasts.size()
      << " broadcasts, " << schedule.malformed.size() << " lines skipped as malformed.\n";
  for (std::size_t i = 0; i < schedule.malformed.size() && i < kMalformedShown; ++i) {
    out << "  line " << schedule.malformed[i].line_number << ": " << schedule.malformed[i].reason
        << "\n";
  }
  if (schedule.malformed.size() > kMalformedShown) {
    out << "  ... and " << schedule.malformed.size() - kMalformedShown << " more\n";
  }
  out << "Hours " << filter_text(options.filter) << ", MERIDAN's clock at UTC"
      << (options.clock_offset < 0 ? "" : "+") << options.clock_offset
      << (dry_run ? ". Dry run: nothing is written.\n" : ".\n");

  const auto hours = plan_hours(schedule.broadcasts, options.filter, options.name_width);
  std::ostringstream table;
  table << "UTC  file                   added   kept replaced   same\n";
  MergeCounts total;
  int shared = 0;
  int status = kImportOk;
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    const HourLabels& planned = hours[static_cast<std::size_t>(hour)];
    shared += planned.shared;
    const int database =
        ((hour + options.clock_offset) % kHoursPerDay + kHoursPerDay) % kHoursPerDay;
    const std::string path = hour_file_name(settings.datapath, database);
    std::string error;
    const auto file = read_hour_file(path, error);
    if (!file) {
      err << "meridan-import: " << error << ": hour " << hour << " left as it is.\n";
      status = kImportFailed;
      continue;
    }
    const HourMerge merge = merge_labels(file->labels, planned.labels, options.existing_labels);
    const std::string text = label_file_text(merge.labels);
    const bool changes = !file->exists || text != file->bytes;
    const std::string backup = path + std::string(kBackupSuffix);
    const bool make_backup = changes && file->exists && !fs::exists(fs::symlink_status(backup));
    if (changes && !file->bad_lines.empty()) {
      const bool one = file->bad_lines.size() == 1;
      out << "  " << path << (one ? ": line " : ": lines ") << line_list(file->bad_lines)
          << (one ? " holds" : " hold") << " no label and" << (one ? " is" : " are")
          << " left out ("
          << (make_backup ? "the file as it is now is kept as " + backup
                          : backup + " holds the file as it was before the first import")
          << ").\n";
    }
    if (dry_run) {
      print_changes(out, path, merge);
      if (make_backup) out << "  " << path << ": would keep a copy as " << backup << "\n";
    } else if (changes) {
      if (make_backup && !replace_file_contents(backup, file->bytes)) {
        err << "meridan-import: cannot write " << backup << ": " << path << " left as it is.\n";
        status = kImportFailed;
        continue;
      }
      // Under the file's lock: labels another program added since it was read stay.
      int taken = 0;
      const ReplaceResult written = rewrite_file(path, [&](const std::optional<std::string>& now) {
        if (!now || *now == file->bytes) return text;
        LabelList labels = merge.labels;
        taken = take_labels_added_elsewhere(
            file->exists ? std::optional(file->bytes) : std::nullopt, *now, labels);
        return label_file_text(labels);
      });
      if (written.status == ReplaceStatus::failed) {
        err << "meridan-import: cannot write " << path << ": it is left as it was ("
            << written.reason << ").\n";
        status = kImportFailed;
        continue;
      }
      if (taken > 0) {
        out << "  " << path << ": " << taken << " labels another program added since it was read"
            << " are kept.\n";
      }
    }
    const MergeCounts& counts = merge.counts;
    total.added += counts.added;
    total.kept += counts.kept;
    total.replaced += counts.replaced;
    total.same += counts.same;
    table << std::setfill('0') << std::setw(2) << hour << std::setfill(' ') << "   " << std::left
          << std::setw(20) << path << std::right << std::setw(7) << counts.added << std::setw(7)
          << counts.kept << std::setw(9) << counts.replaced << std::setw(7) << counts.same << "\n";
  }
  table << "all  " << std::left << std::setw(20) << "" << std::right << std::setw(7) << total.added
        << std::setw(7) << total.kept << std::setw(9) << total.replaced << std::setw(7)
        << total.same << "\n";
  out << table.str();
  out << shared << (shared == 1 ? " broadcast shared" : " broadcasts shared")
      << " a frequency and hour with another, and so its label (the lowest P, then the first "
         "in the file, gives the name).\n";
  if (total.kept > 0 && options.existing_labels == ExistingLabels::keep) {
    out << "Labels already in the files were kept; --replace gives their frequencies the "
        << "imported names.\n";
  }
  return status;
}

int import_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto options = parse_import_arguments(arguments, error);
  if (!options) {
    err << "meridan-import: " << error << "\n" << kImportUsage;
    return kImportBadCommand;
  }
  return run_import(*options, out, err);
}

}  // namespace meridan
