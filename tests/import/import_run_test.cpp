// Whole imports in a scratch working directory: the files written, the user's labels kept,
// the backup, the clock offset, dry runs and refused files.
#include "import/import_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "import_command.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(MERIDAN_TEST_DATA) + "/fixtures/";

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under the directory with its contents, to see that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    files[entry.path().string()] = entry.is_regular_file() ? read_file(entry.path()) : "<dir>";
  }
  return files;
}

class ImportRun : public testing::ImportCommand {};

constexpr const char* kHeader =
    "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;"
    "Start:60;Stop:60;\r\n";

TEST_F(ImportRun, WritesEveryHourFileInTheDataDirectoryOfTheSettings) {
  write_file("MERIDAN.INI", "port=COM1\r\nbaud=1200\r\ndatapath=c:\\sked\\db\r\ntimeshift=0\r\n");
  ASSERT_EQ(run({"eibi", kFixtures + "small.csv"}), kImportOk) << err_.str();
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    EXPECT_TRUE(fs::exists("sked/db/dband" + std::to_string(hour) + ".mrd")) << hour;
  }
  EXPECT_EQ(read_file("sked/db/dband14.mrd"),
            "5950.000000\t\"RHC\"\r\n"
            "5980.000000\t\"VOT\"\r\n"
            "6000.000000\t\"CRI\"\r\n"
            "6010.500000\t\"RNC\"\r\n"
            "6020.000000\t\"RRI\"\r\n"
            "6030.000000\t\"THALND\"\r\n"
            "6040.000000\t\"VATICN\"\r\n"
            "6050.000000\t\"REE\"\r\n"
            "6060.000000\t\"ROM\"\r\n");
  EXPECT_EQ(read_file("sked/db/dband0.mrd"), "5950.000000\t\"RHC\"\r\n6005.000000\t\"DW\"\r\n");
  EXPECT_FALSE(fs::exists("sked/db/dband14.mrd.orig"));  // there was nothing to keep
  const std::string summary = out_.str();
  // JXN Navy's 16.4 kHz cannot be tuned: left out, and counted.
  EXPECT_NE(summary.find("11 broadcasts, 3 lines skipped as malformed, 1 broadcast left out "
                         "below 90 or above 33999 kHz (line 16 of the file)."),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("line 13: time \"14:00-15:00\" is not hhmm-hhmm"), std::string::npos);
  EXPECT_NE(summary.find("line 15: 5 fields, 11 expected"), std::string::npos);
  EXPECT_NE(summary.find("14   sked/db/dband14.mrd       9      0        0      0"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("\n2 broadcasts shared"), std::string::npos) << summary;
  EXPECT_EQ(read_file("MERIDAN.INI"),
            "port=COM1\r\nbaud=1200\r\ndatapath=c:\\sked\\db\r\ntimeshift=0\r\n");
}

TEST_F(ImportRun, TheUsersLabelsStayAndWinUnlessReplaced) {
  fs::create_directory("meridan");
  const std::string users = "5950.000000\t\"MINE\"\r\n7777.000000\t\"KEEP\"\r\n";
  write_file("meridan/dband14.mrd", users);
  ASSERT_EQ(run({"eibi", kFixtures + "small.csv"}), kImportOk) << err_.str();
  const std::string merged = read_file("meridan/dband14.mrd");
  EXPECT_NE(merged.find("5950.000000\t\"MINE\""), std::string::npos);
  EXPECT_NE(merged.find("7777.000000\t\"KEEP\""), std::string::npos);
  EXPECT_NE(merged.find("6000.000000\t\"CRI\""), std::string::npos);
  EXPECT_EQ(read_file("meridan/dband14.mrd.orig"), users);
  EXPECT_NE(out_.str().find("14   meridan/dband14.mrd       8      1        0      0"),
            std::string::npos)
      << out_.str();

  // Running again changes nothing; with --replace the import's name wins, and the first
  // backup is not overwritten.
  ASSERT_EQ(run({"eibi", kFixtures + "small.csv"}), kImportOk);
  EXPECT_EQ(read_file("meridan/dband14.mrd"), merged);
  EXPECT_NE(out_.str().find("dband14.mrd       0      1        0      8"), std::string::npos);
  ASSERT_EQ(run({"eibi", "--replace", kFixtures + "small.csv"}), kImportOk);
  const std::string replaced = read_file("meridan/dband14.mrd");
  EXPECT_NE(replaced.find("5950.000000\t\"RHC\""), std::string::npos);
  EXPECT_NE(replaced.find("7777.000000\t\"KEEP\""), std::string::npos);
  EXPECT_EQ(read_file("meridan/dband14.mrd.orig"), users);
  EXPECT_NE(out_.str().find("dband14.mrd       0      0        1      8"), std::string::npos);
}

TEST_F(ImportRun, LinesOfTheHourFileThatAreNoLabelsAreReported) {
  fs::create_directory("meridan");
  write_file("meridan/dband14.mrd", "5950.000000\t\"MINE\"\r\n\r\n7000 NOQUOTE\r\n");
  ASSERT_EQ(run({"eibi", kFixtures + "small.csv"}), kImportOk);
  EXPECT_NE(out_.str().find("meridan/dband14.mrd: line 3 holds no label and is left out (the "
                            "file as it is now is kept as meridan/dband14.mrd.orig)"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(read_file("meridan/dband14.mrd.orig"), "5950.000000\t\"MINE\"\r\n\r\n7000 NOQUOTE\r\n");
}

TEST_F(ImportRun, ClockOffsetMovesEachHourToItsDatabase) {
  ASSERT_EQ(run({"eibi", "--clock-offset", "2", kFixtures + "small.csv"}), kImportOk);
  // UTC 23-01 (DW) lands in databases 1 and 2, the 1400 UTC broadcasts in 16.
  EXPECT_NE(read_file("meridan/dband1.mrd").find("\"DW\""), std::string::npos);
  EXPECT_NE(read_file("meridan/dband2.mrd").find("\"DW\""), std::string::npos);
  EXPECT_EQ(read_file("meridan/dband0.mrd").find("\"DW\""), std::string::npos);
  EXPECT_NE(read_file("meridan/dband16.mrd").find("\"VOT\""), std::string::npos);
  ASSERT_EQ(run({"eibi", "--clock-offset", "-15", kFixtures + "small.csv"}), kImportOk);
  EXPECT_NE(read_file("meridan/dband23.mrd").find("\"VOT\""), std::string::npos);
}

TEST_F(ImportRun, DayAndDateNarrowTheImport) {
  ASSERT_EQ(run({"eibi", "--day", "Sa", kFixtures + "small.csv"}), kImportOk);
  const std::string saturday = read_file("meridan/dband14.mrd");
  EXPECT_EQ(saturday.find("\"VOT\""), std::string::npos);  // Mo-Fr
  EXPECT_NE(saturday.find("\"RNC\""), std::string::npos);  // SaSu
  EXPECT_EQ(saturday.find("\"RRI\""), std::string::npos);  // 1245
  EXPECT_NE(saturday.find("6000.000000\t\"CRI\""), std::string::npos);
  fs::remove_all("meridan");
  ASSERT_EQ(run({"eibi", "--date", "2026-12-24", kFixtures + "small.csv"}), kImportOk);
  const std::string christmas_eve = read_file("meridan/dband14.mrd");        // a Thursday
  EXPECT_NE(christmas_eve.find("\"VATICN\""), std::string::npos);            // 24Dec
  EXPECT_NE(christmas_eve.find("\"REE\""), std::string::npos);               // 2510-2903
  EXPECT_NE(christmas_eve.find("\"RRI\""), std::string::npos);               // 1245 holds Thursday
  EXPECT_NE(christmas_eve.find("6000.000000\t\"VOA\""), std::string::npos);  // CRI is Sa,Su
}

TEST_F(ImportRun, DryRunPrintsTheChangesAndWritesNothing) {
  fs::create_directory("meridan");
  write_file("meridan/dband14.mrd", "5950.000000\t\"MINE\"\r\n");
  const auto before = snapshot(scratch_);
  // By default only the summary: no line per change.
  ASSERT_EQ(run({"eibi", "--dry-run", "--replace", kFixtures + "small.csv"}), kImportOk);
  EXPECT_EQ(snapshot(scratch_), before);
  for (const char* change : {": add ", ": replace ", "would keep a copy"}) {
    EXPECT_EQ(out_.str().find(change), std::string::npos) << change << "\n" << out_.str();
  }
  EXPECT_NE(out_.str().find("Labels per hour file:"), std::string::npos);
  EXPECT_NE(out_.str().find("14   meridan/dband14.mrd       8      0        1      0"),
            std::string::npos)
      << out_.str();
  out_.str("");
  // --verbose lists each change as well.
  ASSERT_EQ(run({"eibi", "--dry-run", "--verbose", "--replace", kFixtures + "small.csv"}),
            kImportOk);
  EXPECT_EQ(snapshot(scratch_), before);
  const std::string printed = out_.str();
  EXPECT_NE(printed.find("meridan/dband14.mrd: replace 5950.000000 \"MINE\" with \"RHC\""),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("meridan/dband14.mrd: add 6000.000000 \"CRI\""), std::string::npos);
  EXPECT_NE(printed.find("would keep a copy as meridan/dband14.mrd.orig"), std::string::npos);
  EXPECT_NE(printed.find("Dry run: nothing is written."), std::string::npos);
  EXPECT_FALSE(fs::exists("MERIDAN.INI"));
}

TEST_F(ImportRun, AnImportListsEachChangeOnlyWhenVerbose) {
  ASSERT_EQ(run({"eibi", kFixtures + "small.csv"}), kImportOk);
  EXPECT_EQ(out_.str().find(": add "), std::string::npos) << out_.str();
  fs::remove_all("meridan");
  out_.str("");
  ASSERT_EQ(run({"eibi", "--verbose", kFixtures + "small.csv"}), kImportOk);
  EXPECT_NE(out_.str().find("meridan/dband14.mrd: add 6000.000000 \"CRI\""), std::string::npos)
      << out_.str();
  EXPECT_TRUE(fs::exists("meridan/dband14.mrd"));
}

TEST_F(ImportRun, ANonScheduleIsRefusedAndNothingWritten) {
  write_file("labels.mrd", "5950.000000\t\"RHC\"\r\n");
  write_file("header-only.csv", std::string(kHeader) + "nothing;here\r\n");
  const auto before = snapshot(scratch_);
  EXPECT_EQ(run({"eibi", "labels.mrd"}), kImportFailed);
  EXPECT_NE(err_.str().find("labels.mrd is not a schedule: it does not start with the header"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(run({"eibi", "header-only.csv"}), kImportFailed);
  EXPECT_NE(err_.str().find("no line in it is a well-formed broadcast. Nothing was written."),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(run({"eibi", "missing.csv"}), kImportFailed);
  EXPECT_NE(err_.str().find("cannot read missing.csv"), std::string::npos);
  EXPECT_EQ(snapshot(scratch_), before);
}

TEST_F(ImportRun, BadCommandLines) {
  const std::vector<std::vector<std::string>> commands = {
      {},
      {"other", "x.csv"},
      {"eibi"},
      {"eibi", "--day", "Xy", "x.csv"},
      {"eibi", "--date", "2026-02-30", "x.csv"},
      {"eibi", "--day", "Mo", "--date", "2026-12-24", "x.csv"},
      {"eibi", "--clock-offset", "24", "x.csv"},
      {"eibi", "--clock-offset", "1.5", "x.csv"},
      {"eibi", "--name-width", "0", "x.csv"},
      {"eibi", "--name-width"},
      {"eibi", "--force", "x.csv"},
      {"eibi", "a.csv", "b.csv"},
  };
  for (const auto& command : commands) {
    EXPECT_EQ(run(command), kImportBadCommand) << (command.empty() ? "" : command.back());
    EXPECT_NE(err_.str().find("usage: meridan-import eibi"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_empty(scratch_));
}

TEST_F(ImportRun, ARefusedCommandLineSaysWhyBeforeTheUsage) {
  const struct {
    std::vector<std::string> command;
    std::string reason;
  } cases[] = {
      {{}, "no schedule format given"},
      {{"eibi", "--day", "Xy", "x.csv"}, "--day takes Mo, Tu, We, Th, Fr, Sa or Su, not \"Xy\""},
      {{"eibi", "--day", "Mo", "--day", "Tu", "x.csv"}, "give --day or --date once"},
      {{"eibi", "--clock-offset", "24", "x.csv"},
       "--clock-offset takes whole hours from -23 to 23, not \"24\""},
      {{"eibi", "--name-width"}, "--name-width needs a value"},
      {{"eibi", "a.csv", "b.csv"}, "one schedule file at a time"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.command), kImportBadCommand);
    EXPECT_EQ(err_.str(), "meridan-import: " + c.reason + "\n" + kImportUsage);
  }
}

TEST_F(ImportRun, AnHourFileThatCannotBeReadIsLeftAlone) {
  fs::create_directories("meridan/dband14.mrd");  // a directory in the file's place
  EXPECT_EQ(run({"eibi", kFixtures + "small.csv"}), kImportFailed);
  EXPECT_NE(err_.str().find("meridan/dband14.mrd is not a file: hour 14 left as it is."),
            std::string::npos)
      << err_.str();
  EXPECT_TRUE(fs::is_directory("meridan/dband14.mrd"));
  EXPECT_TRUE(fs::exists("meridan/dband13.mrd"));
}

}  // namespace
}  // namespace meridan
