// MERIDAN.SCS: read, refused lines reported, written back whole.
#include "scan/scan_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_directory.h"

namespace meridan {
namespace {

using testing::read_file;
using testing::write_file;
using ScanSettingsFile = testing::ScratchDirectory;

TEST(ScanSettings, ParsesEveryKeyAndReportsBadLines) {
  const ScanSettingsRead read = parse_scan_settings(
      "# the scan\r\n"
      "settle_ms=0\r\n"
      " margin_db = 6 \n"
      "\n"
      "hold_ms=2500\n"
      "step_khz=101\n"
      "after_stop=stay\n"
      "scan=channels\n"
      "squelch=3\n"
      "margin_db=ten\n"
      "hold_ms\n"
      "step_khz=-1\n"
      "scan=band\n");
  EXPECT_EQ(read.settings.settle_ms, 0);
  EXPECT_EQ(read.settings.margin_db, 6);
  EXPECT_EQ(read.settings.hold_ms, 2500);
  EXPECT_EQ(read.settings.step_khz, 5);  // 101 refused
  EXPECT_EQ(read.settings.after_stop, AfterStop::stay);
  EXPECT_EQ(read.settings.source, ScanSource::channels);
  const std::vector<std::string> problems = {
      "MERIDAN.SCS line 6 step_khz takes a whole number from 1 to 100; it is passed over.",
      "MERIDAN.SCS line 9 has the unknown key \"squelch\"; it is passed over.",
      "MERIDAN.SCS line 10 margin_db takes a whole number from 1 to 60; it is passed over.",
      "MERIDAN.SCS line 11 is not key=value; it is passed over.",
      "MERIDAN.SCS line 12 step_khz takes a whole number from 1 to 100; it is passed over.",
      "MERIDAN.SCS line 13 scan takes auto, segment or channels; it is passed over.",
  };
  EXPECT_EQ(read.problems, problems);
}

TEST(ScanSettings, TextReadsBackTheSame) {
  ScanSettings s;
  EXPECT_EQ(scan_settings_text(s),
            "settle_ms=200\nmargin_db=10\nhold_ms=5000\nstep_khz=5\nafter_stop=resume\n"
            "scan=auto\n");
  // Set by position, in the order of the struct's fields. Each value differs from the default in
  // the text above, so a key lost in writing or reading would fall back to its default and fail
  // the comparison.
  s = {0, 60, 600000, 100, AfterStop::stay, ScanSource::segment};
  const ScanSettingsRead read = parse_scan_settings(scan_settings_text(s));
  EXPECT_EQ(read.settings, s);
  EXPECT_TRUE(read.problems.empty());
}

TEST_F(ScanSettingsFile, MissingSavedAndLoaded) {
  ScanSettingsRead none = load_scan_settings("MERIDAN.SCS");
  EXPECT_EQ(none.settings, ScanSettings{});
  EXPECT_TRUE(none.problems.empty());

  ScanSettings s;
  s.step_khz = 9;
  s.after_stop = AfterStop::stay;
  EXPECT_EQ(save_scan_settings("MERIDAN.SCS", s), "");
  EXPECT_EQ(read_file("MERIDAN.SCS"), scan_settings_text(s));
  EXPECT_EQ(load_scan_settings("MERIDAN.SCS").settings, s);
}

TEST_F(ScanSettingsFile, FolderOfThatNameIsReportedNotRead) {
  // A folder in the file's place makes reading and writing fail even for root, whom permission
  // bits would not stop.
  ASSERT_EQ(::mkdir("MERIDAN.SCS", 0700), 0);
  ScanSettingsRead folder = load_scan_settings("MERIDAN.SCS");
  EXPECT_EQ(folder.settings, ScanSettings{});
  ASSERT_EQ(folder.problems.size(), 1u);
  EXPECT_NE(folder.problems[0].find("MERIDAN.SCS cannot be read: "), std::string::npos);
  EXPECT_EQ(save_scan_settings("MERIDAN.SCS", {}), "Could not update MERIDAN.SCS.");
  // rmdir removes only an empty folder, so this also shows that the failed save left nothing
  // inside it.
  ASSERT_EQ(::rmdir("MERIDAN.SCS"), 0);
}

}  // namespace
}  // namespace meridan
