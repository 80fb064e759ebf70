// Importing a file of the shapes a real season schedule has (fixtures/season.csv: Latin-1,
// CR LF, bracketed remarks in the Start and Stop columns, blank P columns, a day-of-month
// code, frequencies below 90 kHz, stations whose initials are a well-known broadcaster's,
// China National Radio 11/13/17, abbreviations in brackets and in the name), and files that
// are cut short, missing, endless or full of absurd numbers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "import/bounded_read.h"
#include "import/import_run.h"
#include "import/summary_table.h"
#include "import_command.h"
#include "labels/label_line.h"
#include "labels/schedule_details.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

const std::string kSeason = std::string(MERIDAN_TEST_DATA) + "/fixtures/season.csv";

class SeasonImport : public testing::ImportCommand {};

std::map<double, std::string> labels_of(const std::string& path) {
  std::map<double, std::string> labels;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    if (const auto label = parse_label_line(line)) labels[label->khz] = label->name;
  }
  return labels;
}

TEST_F(SeasonImport, EveryBroadcastIsImportedUnderANameOfItsOwn) {
  ASSERT_EQ(run({"eibi", kSeason}), kImportOk) << err_.str();
  const std::string summary = out_.str();
  // 25 lines: 22 broadcasts, the two below 90 kHz left out and counted, one broken line.
  EXPECT_NE(summary.find("22 broadcasts, 1 line skipped as malformed, 2 broadcasts left out "
                         "below 90 or above 33999 kHz (lines 7, 8 of the file)."),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("line 26: time \"20:00-21:00\" is not hhmm-hhmm"), std::string::npos);

  // The bracketed remarks, the blank P, the accent and the day-of-month code are no reason to
  // leave a broadcast out.
  EXPECT_EQ(labels_of("meridan/dband14.mrd"),
            (std::map<double, std::string>{
                {5970, "RRI"}, {5975, "BBC"}, {6000, "CRI"}, {6040, "MUNDIL"}, {6060, "ROM"}}));
  EXPECT_EQ(labels_of("meridan/dband20.mrd"), (std::map<double, std::string>{
                                                  {1715, "CRITAL"},
                                                  {1722, "CRITA2"},
                                                  {2182, "VOKYST"},
                                                  {2191, "CRITA3"},
                                                  {6195, "VOAFRC"},
                                                  {7245, "VOTAJK"},
                                                  {9520, "CNR11"},
                                                  {9530, "CNR13"},
                                                  {9540, "CNR17"},
                                                  {9565, "VOA"},
                                                  {9580, "CRI"},
                                                  {9600, "RNA"},
                                                  {9610, "RNA2"},
                                                  {9645, "KBC"},
                                                  {9650, "VOK"},
                                                  {9830, "VOT"},
                                                  {9940, "VOH"},
                                              }));
  EXPECT_FALSE(fs::exists("meridan/dband3.mrd") &&
               read_file("meridan/dband3.mrd").find("16.4") != std::string::npos);
  // Each distinct choice is listed.
  EXPECT_NE(summary.find("\"Cagliari R Italia\" is CRITA2, as CRITAL is \"Civitavecchia R "
                         "Italia\""),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("\"R Nacional Arg.\" is RNA2, as RNA is \"R Nacional Argentina\""),
            std::string::npos);

  // In no hour do two stations share a name: the details files say which station each is.
  for (int hour = 0; hour < 24; ++hour) {
    const std::string path = "meridan/dband" + std::to_string(hour) + ".mrd";
    std::map<std::string, std::string> station_of;
    for (const auto& [khz, details] : load_details_file(path)) {
      const auto [slot, inserted] = station_of.try_emplace(details.name, details.station);
      EXPECT_TRUE(inserted || slot->second == details.station)
          << hour << ": " << details.name << " is " << slot->second << " and " << details.station;
    }
  }
  // The details beside the hour file: full name, language, time.
  const ScheduleDetails details = load_details_file("meridan/dband20.mrd");
  ASSERT_EQ(details.count(9580), 1u);
  EXPECT_EQ(details.at(9580).station, "China Radio Int.");
  EXPECT_EQ(details.at(9580).language, "E");
  EXPECT_EQ(details.at(9580).time, "2000-2100");
  EXPECT_EQ(load_details_file("meridan/dband14.mrd").at(6060).station, "Reseau Outre-Mer");
  // And what the station list reads: the target, the day codes, the name as written (the
  // fixture is Latin-1; the details keep it in UTF-8).
  EXPECT_EQ(details.at(9580).target, "Eu");
  const ScheduleDetails hour14 = load_details_file("meridan/dband14.mrd");
  EXPECT_EQ(hour14.at(6040).days, "21st");
  EXPECT_EQ(hour14.at(6060).station_text, "R\xc3\xa9seau Outre-Mer");
}

TEST_F(SeasonImport, DayOfMonthCodesAreHonouredUnderADate) {
  ASSERT_EQ(run({"eibi", "--date", "2026-12-21", kSeason}), kImportOk);
  EXPECT_EQ(labels_of("meridan/dband14.mrd").count(6040), 1u);
  fs::remove_all("meridan");
  ASSERT_EQ(run({"eibi", "--date", "2026-12-24", kSeason}), kImportOk);
  EXPECT_EQ(labels_of("meridan/dband14.mrd").count(6040), 0u);
  // 3112[1121]: the remark is no date; 0107-3112 holds Christmas Eve.
  EXPECT_EQ(labels_of("meridan/dband14.mrd").count(6000), 1u);
}

TEST_F(SeasonImport, ACopyCutShortIsRefusedUnlessAccepted) {
  const std::string whole = read_file(kSeason);
  const struct {
    const char* what;
    std::string bytes;
  } cuts[] = {
      {"inside a line", whole.substr(0, whole.size() - 20)},
      {"between CR and LF", whole.substr(0, whole.size() - 1)},
      {"fields missing on the last line", whole.substr(0, whole.rfind(";;1;;")) + "\r\n"},
  };
  for (const auto& cut : cuts) {
    write_file("cut.csv", cut.bytes);
    EXPECT_EQ(run({"eibi", "cut.csv"}), kImportFailed) << cut.what;
    EXPECT_NE(err_.str().find("cut.csv looks cut short"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("Nothing was written"), std::string::npos);
    EXPECT_FALSE(fs::exists("meridan")) << cut.what;
  }
  EXPECT_EQ(run({"eibi", "--accept-truncated", "cut.csv"}), kImportOk);
  EXPECT_NE(out_.str().find("looks cut short"), std::string::npos);
  EXPECT_TRUE(fs::exists("meridan/dband20.mrd"));
}

TEST_F(SeasonImport, HelpAndFileErrorsWithTheirReasons) {
  EXPECT_EQ(run({"--help"}), kImportOk);
  EXPECT_NE(out_.str().find("usage: meridan-import eibi"), std::string::npos);
  EXPECT_EQ(run({"eibi", "--help", "x.csv"}), kImportOk);
  EXPECT_EQ(run({"eibi", "missing.csv"}), kImportFailed);
  EXPECT_NE(err_.str().find("cannot read missing.csv: No such file or directory"),
            std::string::npos)
      << err_.str();
  fs::create_directory("dir.csv");
  EXPECT_EQ(run({"eibi", "dir.csv"}), kImportFailed);
  EXPECT_NE(err_.str().find("cannot read dir.csv: Is a directory"), std::string::npos);
  EXPECT_EQ(run({"eibi", "--name-width", "8", kSeason}), kImportBadCommand);
  EXPECT_NE(err_.str().find("--name-width takes 1 to 7"), std::string::npos);
}

TEST_F(SeasonImport, AbsurdNumbersAreLeftOutAndCounted) {
  const std::string header =
      "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;"
      "Start:60;Stop:60;\r\n";
  write_file("absurd.csv", header + std::string(301, '9') + ";1400-1500;;X;Long;E;Eu;;1;;\r\n" +
                               "0.0000001;1400-1500;;X;Tiny;E;Eu;;1;;\r\n" +
                               "99999999;1400-1500;;X;Huge;E;Eu;;1;;\r\n" +
                               "34000;1400-1500;;X;Above;E;Eu;;1;;\r\n" +
                               "33999;1400-1500;;X;Top;E;Eu;;1;;\r\n" +
                               "90;1400-1500;;X;Bottom;E;Eu;;1;;\r\n");
  ASSERT_EQ(run({"eibi", "absurd.csv"}), kImportOk) << err_.str();
  EXPECT_NE(out_.str().find("2 broadcasts, 0 lines skipped as malformed, 4 broadcasts left out "
                            "below 90 or above 33999 kHz (lines 2, 3, 4, 5 of the file)."),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(read_file("meridan/dband14.mrd"), "90.000000\t\"BOTTOM\"\r\n33999.000000\t\"TOP\"\r\n");
  // Only absurd ones: refused, nothing written.
  fs::remove_all("meridan");
  write_file("absurd.csv", header + "99999999;1400-1500;;X;Huge;E;Eu;;1;;\r\n");
  EXPECT_EQ(run({"eibi", "absurd.csv"}), kImportFailed);
  EXPECT_NE(err_.str().find("none of its broadcasts is on a frequency from 90 to 33999 kHz"),
            std::string::npos);
  EXPECT_FALSE(fs::exists("meridan"));
}

TEST_F(SeasonImport, AnUnreadableSettingsFileIsNeverWritten) {
  // A directory where MERIDAN.INI should be: its data path cannot be known.
  fs::create_directory("MERIDAN.INI");
  EXPECT_EQ(run({"eibi", kSeason}), kImportFailed);
  EXPECT_NE(err_.str().find("cannot read MERIDAN.INI"), std::string::npos) << err_.str();
  EXPECT_TRUE(fs::is_directory("MERIDAN.INI"));
  EXPECT_FALSE(fs::exists("meridan"));
  fs::remove("MERIDAN.INI");
  // A link to nowhere is a file that cannot be read, not a missing one.
  fs::create_symlink("elsewhere/MERIDAN.INI", "MERIDAN.INI");
  EXPECT_EQ(run({"eibi", kSeason}), kImportFailed);
  EXPECT_NE(err_.str().find("cannot read MERIDAN.INI: It is a link to nothing"), std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists("meridan"));
  EXPECT_TRUE(fs::is_symlink("MERIDAN.INI"));
  fs::remove("MERIDAN.INI");
  // No file at all: the built-in path, said so, and still no MERIDAN.INI made.
  EXPECT_EQ(run({"eibi", kSeason}), kImportOk);
  EXPECT_NE(out_.str().find("No MERIDAN.INI here: using MERIDAN's built-in data path"),
            std::string::npos);
  EXPECT_FALSE(fs::exists("MERIDAN.INI"));
  EXPECT_TRUE(fs::exists("meridan/dband20.mrd"));
}

TEST(BoundedRead, EndlessAndGiantInputsAreRefusedAfterReadingLittle) {
  const std::string path = ::testing::TempDir() + "meridan-bounded-read.txt";
  write_file(path, std::string(5000, 'x'));
  const Result<std::string> wide = read_bounded(path);
  EXPECT_FALSE(wide);
  EXPECT_EQ(wide.reason(), "line 1 is longer than 4096 bytes, which no schedule has");
  // Many short lines: refused at the total.
  write_file(path, std::string(3000, '\n'));
  EXPECT_TRUE(read_bounded(path, 4096, 100));
  const Result<std::string> big = read_bounded(path, 2048, 100);
  EXPECT_FALSE(big);
  EXPECT_NE(big.reason().find("larger than"), std::string::npos);
  fs::remove(path);
}

// What the kernel serves is no schedule: devices and the files of /proc and /sys are refused
// before a byte is read (/proc/kmsg would wait for the next kernel message, and take it from
// the system's log), and a pipe whose writer sends nothing does not hold the import.
TEST_F(SeasonImport, NothingTheKernelServesIsReadOrHoldsTheImport) {
  ::alarm(60);  // a hang fails the test instead of holding the run
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {{"/proc/kmsg", "it is one of the kernel's files, not a schedule"},
               {"/proc/self/status", "it is one of the kernel's files, not a schedule"},
               {"/sys/kernel/uevent_seqnum", "it is one of the kernel's files, not a schedule"},
               {"/dev/zero", "it is a device, not a file"},
               {"/dev/tty", "it is a device, not a file"}};
  for (const auto& c : cases) {
    if (!fs::exists(c.path)) {
      std::cout << c.path << " is not here: not tried\n";
      continue;
    }
    EXPECT_EQ(run({"eibi", c.path}), kImportFailed) << c.path;
    EXPECT_EQ(err_.str(), "meridan-import: cannot read " + std::string(c.path) + ": " + c.reason +
                              ". Nothing was written.\n");
  }
  EXPECT_FALSE(fs::exists("meridan"));
  ASSERT_EQ(::mkfifo("silent.csv", 0644), 0);
  const int writer = ::open("silent.csv", O_RDWR | O_NONBLOCK);  // a writer that never writes
  ASSERT_GE(writer, 0);
  const Result<std::string> silent = read_bounded(
      "silent.csv", kScheduleByteLimit, kScheduleLineLimit, std::chrono::milliseconds(200));
  ::close(writer);
  ::alarm(0);
  EXPECT_FALSE(silent);
  EXPECT_EQ(silent.reason(), "nothing came through it for 200 ms");
}

TEST(SummaryTable, SevenDigitCountsStayApart) {
  const std::string table =
      summary_table({{"14", "meridan/dband14.mrd", {1234567, 7654321, 1000000, 9999999}},
                     {"all", "", {12345678, 0, 0, 0}}});
  EXPECT_EQ(table,
            "UTC  file                    added    kept replaced    same\n"
            "14   meridan/dband14.mrd   1234567 7654321  1000000 9999999\n"
            "all                       12345678       0        0       0\n");
}

}  // namespace
}  // namespace meridan
