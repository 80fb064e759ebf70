// Writing and reading the schedule details files, those of older imports included.
#include "labels/schedule_details.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(ScheduleDetails, LinesOfEveryAgeRead) {
  struct Case {
    const char* line;
    bool read;
    StationDetails details;
  };
  const Case cases[] = {
      // Five fields, as imports before the station list wrote them: the rest is empty.
      {"5975.000000\tBBC\tBBC\tE\t1400-1500\r\n",
       true,
       {"BBC", "BBC", "E", "1400-1500", "", "", ""}},
      {"6060.000000\tROM\tReseau Outre-Mer\tF\t1400-1500\tAf\tMo-Fr\tR\xc3\xa9seau Outre-Mer\r\n",
       true,
       {"ROM", "Reseau Outre-Mer", "F", "1400-1500", "Af", "Mo-Fr", "R\xc3\xa9seau Outre-Mer"}},
      // Empty fields between TABs stay empty; a field added later is ignored.
      {"6000.000000\tCRI\tChina Radio Int.\t\t1400-1457\t\t\t\n",
       true,
       {"CRI", "China Radio Int.", "", "1400-1457", "", "", ""}},
      {"6000.000000\tCRI\tCRI\tE\t1400-1457\tSAs\t\tCRI\tmore\n",
       true,
       {"CRI", "CRI", "E", "1400-1457", "SAs", "", "CRI"}},
      {"6000.000000\tCRI\tCRI\tE\n", false, {}},
      {"6000x\tCRI\tCRI\tE\t1400-1457\n", false, {}},
  };
  for (const Case& c : cases) {
    const ScheduleDetails read = parse_details_file(c.line);
    ASSERT_EQ(read.size(), c.read ? 1u : 0u) << c.line;
    if (c.read) {
      EXPECT_EQ(read.begin()->second, c.details) << c.line;
    }
  }
}

TEST(ScheduleDetails, WrittenAndReadBack) {
  const ScheduleDetails details = {
      {5975.0, {"BBC", "BBC", "E", "1400-1500", "SAs", "", "BBC"}},
      {6040.0, {"MUNDIL", "R Mundial", "G", "1400-1500", "Eu", "21st", "R M\xc3\xbcndial"}},
      // A TAB inside a field would shift the fields after it: it is written as a space.
      {6060.0, {"ROM", "R\tOM", "F", "1400-1500", "Af", "Mo\tFr", "R\xc3\xa9seau"}},
  };
  ScheduleDetails expected = details;
  expected[6060.0].station = "R OM";
  expected[6060.0].days = "Mo Fr";
  const std::string text = details_file_text(details);
  EXPECT_NE(
      text.find("6040.000000\tMUNDIL\tR Mundial\tG\t1400-1500\tEu\t21st\tR M\xc3\xbcndial\r\n"),
      std::string::npos);
  EXPECT_EQ(parse_details_file(text), expected);
}

}  // namespace
}  // namespace meridan
