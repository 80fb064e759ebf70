// Naming a stop: the label found for it, the message line's text, MERIDAN.SCN's lines.
#include "scan/scan_stop.h"

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace meridan {
namespace {

using testing::read_file;
using testing::write_file;
using ScanLogFile = testing::ScratchDirectory;

LabelList labels_of(std::initializer_list<std::pair<double, const char*>> labels) {
  LabelList list;
  for (const auto& [khz, name] : labels) list.store_label(name, khz);
  return list;
}

TEST(StopName, ExactElseNearestWithinTwoKhz) {
  const LabelList labels = labels_of(
      {{7095.0, "VOA"}, {7100.0, "CRI"}, {7104.0, "RRI"}, {9500.0, "BBC"}, {9504.0, "DW"}});
  // The distance decides: 7097.0 is 2 from VOA and 3 from CRI, so VOA; 7097.5 is 2.5 from both,
  // over the limit, so none. 9502.1 is 2.1 from BBC but 1.9 from DW.
  const struct {
    double khz;
    const char* name;  // nullptr: none
  } cases[] = {
      {7100.0, "CRI"}, {7101.9, "CRI"},   {7102.0, "RRI"},  // as near: the higher
      {7097.0, "VOA"}, {7097.5, nullptr}, {7092.0, nullptr},
      {9502.0, "DW"},  {9507.0, nullptr}, {9502.1, "DW"},
  };
  for (const auto& c : cases) {
    const auto found = stop_name(labels, {}, c.khz);
    if (!c.name) {
      EXPECT_FALSE(found) << c.khz;
    } else {
      ASSERT_TRUE(found) << c.khz;
      EXPECT_EQ(found->name, c.name) << c.khz;
    }
  }
  EXPECT_FALSE(stop_name(LabelList{}, {}, 7100.0));
}

TEST(StopName, MessageWithAndWithoutDetails) {
  const LabelList labels = labels_of({{7100.0, "CRI"}, {9410.0, "BBC"}});
  // Details are found by the label's frequency, not the one tuned: a stop at 7101 still shows the
  // entry at 7100. They count only while their first field equals the label's name, so BBCWS adds
  // nothing to the label BBC.
  ScheduleDetails details;
  details[7100.0] = {"CRI", "China Radio Int.", "E", "1400-1500", "", "", ""};
  details[9410.0] = {"BBCWS", "BBC World Service", "E", "1400-1500", "", "", ""};  // renamed since
  EXPECT_EQ(stop_message_text(7100.0, -12.0, stop_name(labels, details, 7100.0)),
            "7100 kHz S7  CRI: China Radio Int., E, 1400-1500");
  EXPECT_EQ(stop_message_text(7101.0, 20.0, stop_name(labels, details, 7101.0)),
            "7101 kHz S9+20  CRI: China Radio Int., E, 1400-1500");
  EXPECT_EQ(stop_message_text(9410.0, -30.0, stop_name(labels, details, 9410.0)),
            "9410 kHz S4  BBC");
  EXPECT_EQ(stop_message_text(6010.5, -54.0, stop_name(labels, details, 6010.5)), "6010.5 kHz S0");
}

TEST_F(ScanLogFile, LinesAppendedUnderTheHeader) {
  const LabelList labels = labels_of({{7100.0, "CRI"}, {9410.0, "R \"Nord\""}});
  ScheduleDetails details;
  details[7100.0] = {"CRI", "China Radio Int., Beijing", "E", "1400-1500", "", "", ""};
  const UtcTime when{2026, 12, 25, 14, 5, 9};
  // The strength is rounded to a whole dB, -12.4 to -12 and 3.5 to 4 below. The station is quoted
  // because its comma would otherwise start a new field.
  const std::string first = scan_log_line(when, 7100.0, -12.4, stop_name(labels, details, 7100.0));
  EXPECT_EQ(first, "2026-12-25,14:05:09,7100,-12,CRI,\"China Radio Int., Beijing\"\r\n");
  // The line keeps the frequency of the stop, 9411, though the label sits at 9410. Quotes inside a
  // name are doubled, and the missing details leave the last field blank.
  const std::string second = scan_log_line(when, 9411.0, 3.5, stop_name(labels, details, 9411.0));
  EXPECT_EQ(second, "2026-12-25,14:05:09,9411,4,\"R \"\"Nord\"\"\",\r\n");
  // Without a name both text fields stay blank but their commas remain, so the columns still match
  // the header.
  EXPECT_EQ(scan_log_line(when, 6000.0, -60.0, std::nullopt), "2026-12-25,14:05:09,6000,-60,,\r\n");

  ASSERT_TRUE(append_scan_log("MERIDAN.SCN", first));
  // The header is written with the first line only; this call finds the file there and just adds
  // to it.
  ASSERT_TRUE(append_scan_log("MERIDAN.SCN", second));
  EXPECT_EQ(read_file("MERIDAN.SCN"), std::string(kScanLogHeader) + first + second);

  // A line another writer left unfinished stays a line of its own.
  write_file("OTHER.SCN", std::string(kScanLogHeader) + "2026-12-24,10:00:00,6000,-50,,");
  // The last line has no line end, so the append must supply one first; otherwise the new stop
  // would run on in the same row.
  ASSERT_TRUE(append_scan_log("OTHER.SCN", first));
  EXPECT_EQ(read_file("OTHER.SCN"),
            std::string(kScanLogHeader) + "2026-12-24,10:00:00,6000,-50,,\r\n" + first);
}

}  // namespace
}  // namespace meridan
