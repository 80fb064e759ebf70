// The stations logged in a window of days, read back from MERIDAN.CSV as MERIDAN and other
// writers leave it.
#include "log/logged_recently.h"

#include <sys/stat.h>

#include <filesystem>

#include "log/reception_log.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

using testing::read_file;
using testing::write_file;
using RecentLog = testing::ScratchDirectory;

// Builds a reception in which only time, frequency and call vary. The station has a comma and
// UTF-8 letters, so each line written by log_reception makes the reader get past a quoted field.
Reception heard(UtcTime when, long long hz, std::string call) {
  Reception r;
  r.when = when;
  r.hz = hz;
  r.mode = "AM";
  r.call = std::move(call);
  // The literal is split because a hex escape takes in every hex digit after it: the d of "di"
  // would otherwise become part of \xA1.
  r.station =
      "R\xC3\xA1"
      "di\xC3\xB3 Budapest, Orsz\xC3\xA1g";  // quoted: it has a comma
  return r;
}

// A fixed present makes the window's edge exact: February 2026 has 28 days, so 30 days before is
// 30 January at 12:00:00.
constexpr UtcTime kNow = {2026, 3, 1, 12, 0, 0};

TEST_F(RecentLog, TheWindowOfDaysAcrossMonthsAndTheLogsOwnLines) {
  struct Case {
    UtcTime when;
    long long hz;
    const char* call;
    bool within;
  };
  const Case cases[] = {
      {{2026, 3, 1, 11, 59, 59}, 5'975'000, "BBC", true},
      {{2026, 1, 30, 12, 0, 0}, 6'010'500, "EDGE", true},  // 30 days before, to the second
      {{2026, 1, 30, 11, 59, 59}, 7'100'000, "OLD", false},
      {{2025, 12, 31, 23, 0, 0}, 9'500'000, "OLDER", false},
      {{2026, 3, 2, 0, 0, 0}, 9'999'000, "LATER", true},  // a clock set back meanwhile
      {{2026, 2, 20, 8, 0, 0}, 11'000'000, "", false},    // a frequency without a label
  };
  for (const Case& c : cases) {
    // The lines go through the log's own writer, so this checks that writer and reader agree on
    // the format.
    ASSERT_TRUE(log_reception(heard(c.when, c.hz, c.call), "."));
  }
  const LoggedStations logged = logged_recently(".", kNow, kLoggedRecentlyDays);
  LoggedStations want;
  // The expected set comes from the same table, so a new row needs only its within flag.
  for (const Case& c : cases) {
    if (c.within) want.insert({c.call, c.hz});
  }
  EXPECT_EQ(logged, want);
  // By 2027 every row is too old. A directory that does not exist also gives an empty set, not an
  // error.
  EXPECT_TRUE(logged_recently("./", {2027, 1, 1, 0, 0, 0}, kLoggedRecentlyDays).empty());
  EXPECT_TRUE(logged_recently("nothing-here", kNow, kLoggedRecentlyDays).empty());
}

// Both ends of the 2 kHz count: with BBC logged at 5976 kHz, 5978.0 is marked and 5978.001 is not.
// The name must match whole and in case, and CRI at 5976.0 is 4 kHz from its entry.
TEST_F(RecentLog, ALabelIsMarkedForItsNameLoggedWithinTwoKhz) {
  const LoggedStations logged = {{"BBC", 5'976'000}, {"CRI", 5'980'000}, {"VOA", 6'010'333}};
  struct Case {
    double khz;
    const char* call;
    bool marked;
  };
  const Case cases[] = {
      {5976.0, "BBC", true},    {5975.0, "BBC", true},      {5978.0, "BBC", true},
      {5973.999, "BBC", false}, {5978.001, "BBC", false},   {5976.0, "CRI", false},
      {5976.0, "bbc", false},   {6010.333333, "VOA", true}, {5980.0, "CRI", true},
      {5980.0, "CRIX", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logged_label(logged, c.khz, c.call), c.marked) << c.khz << " " << c.call;
  }
}

// A line that is no valid record is passed over and reading goes on after it. Line ends may be CR
// LF or LF, and a quoted call may span two lines. The last record breaks off inside its quoted
// station, yet it counts, as its date, frequency and call came before the cut.
TEST_F(RecentLog, OtherWritersLinesAndARecordCutShort) {
  const std::string text =
      "Date,Time,Frequency (kHz),Mode,Call,Station,Language,Target,Broadcast,Strength (dB),"
      "SINPO\r\n"
      "2026-02-28,10:00:00,5975,AM,BBC,\"London, \"\"Bush\"\" House\",E,,,,\r\n"
      "a note someone typed\r\n"
      "2026-02-28,10:00:00,notkHz,AM,BAD,,,,,,\n"
      "2026-02-30,10:00:00,6000,AM,NODAY,,,,,,\n"
      "2026-02-28,25:00:00,6000,AM,NOHOUR,,,,,,\n"
      "2026-02-28,10:00:00,6000.1234,AM,FOURDECIMALS,,,,,,\n"
      "2026-02-28,10:00:00,6100,AM,\"Multi\nLine\",,,,,,\n"
      "2026-02-28,10:00:00,7100.5,USB,CUT,\"Radio, cut sh";
  const LoggedStations logged = logged_recently_in(text, kNow, kLoggedRecentlyDays);
  EXPECT_EQ(logged,
            (LoggedStations{{"BBC", 5'975'000}, {"CUT", 7'100'500}, {"Multi\nLine", 6'100'000}}));
}

TEST_F(RecentLog, OnlyTheEndOfALongLogIsRead) {
  // Old lines past the limit, then one that starts before the cut and the newest ones.
  std::string old_line = "2026-02-27,10:00:00,5000,AM,OLDBUTNEAR,,,,,,\r\n";
  std::string text;
  while (text.size() < kLoggedReadLimit + 1000) text += old_line;
  // The repeated old line lies within the window of days and also fills the part that is read, so
  // it still appears, once, because equal entries fall together.
  text += "2026-02-28,10:00:00,6000,AM,NEWEST,,,,,,\r\n";
  write_file("MERIDAN.CSV", text);
  const LoggedStations logged = logged_recently(".", kNow, kLoggedRecentlyDays);
  EXPECT_EQ(logged, (LoggedStations{{"NEWEST", 6'000'000}, {"OLDBUTNEAR", 5'000'000}}));
  // A cut through a line: its piece is passed over, not read as a record.
  write_file("MERIDAN.CSV", std::string(kLoggedReadLimit, 'x') + "," +
                                "2026-02-28,10:00:00,6000,AM,GLUED,,,,,,\r\n" +
                                "2026-02-28,10:00:00,6000,AM,WHOLE,,,,,,\r\n");
  // The file is 83 bytes longer than the limit, so the cut lands among the x's. The piece runs to
  // the first line end and takes GLUED with it.
  EXPECT_EQ(logged_recently(".", kNow, kLoggedRecentlyDays),
            (LoggedStations{{"WHOLE", 6'000'000}}));
}

TEST_F(RecentLog, WhatIsNoRegularFileIsNotRead) {
  std::filesystem::create_directory("MERIDAN.CSV");
  EXPECT_TRUE(logged_recently(".", kNow, kLoggedRecentlyDays).empty());
  std::filesystem::remove("MERIDAN.CSV");
  // The directory had to go first, since mkfifo fails on an existing name. Opening a FIFO to read
  // normally blocks until a writer comes, so a plain open would hang here.
  ASSERT_EQ(::mkfifo("MERIDAN.CSV", 0600), 0);
  EXPECT_TRUE(logged_recently(".", kNow, kLoggedRecentlyDays).empty());  // and does not hang
}

}  // namespace
}  // namespace meridan
