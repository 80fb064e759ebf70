// Reading schedule lines and whole schedule files.
#include "import/schedule.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

// Feeds parse_broadcast_line single lines and parse_schedule whole byte strings, then checks the
// fields, reasons and line numbers that come back. The line tests name the encoding themselves,
// while parse_schedule gets only bytes and has to work it out. Lines that should parse go through
// the helper parsed(), and broken ones are parsed directly so that their reason can be compared
// word for word. A broken line inside a file is collected beside the good broadcasts and does not
// stop the rest.
constexpr const char* kHeader =
    "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;"
    "Start:60;Stop:60;";

// Reports a refused line with its reason, then hands back an empty Broadcast, so the caller's
// comparisons fail one by one and nothing dereferences a missing value.
Broadcast parsed(const std::string& line) {
  ParsedBroadcast result = parse_broadcast_line(line, TextEncoding::windows_1252);
  EXPECT_TRUE(result.broadcast) << line << ": " << result.reason;
  return result.broadcast.value_or(Broadcast{});
}

TEST(Schedule, ReadsTheFieldsOfABroadcast) {
  const Broadcast b =
      parsed("11780.5;2300-0100;Sa-Mo;B;R Nacional da Amaz\xf4nia;P;SAm;xy;3;2510;2903");
  EXPECT_EQ(b.khz, 11780.5);
  EXPECT_EQ(b.start_minute, 23 * 60);
  EXPECT_EQ(b.end_minute, 25 * 60);  // past midnight
  // Saturday is 0x20, Sunday 0x40 and Monday 0x01, so the range runs on over the end of the week.
  EXPECT_EQ(b.days.weekdays, 0x20 | 0x40 | 0x01);
  EXPECT_EQ(b.itu, "B");
  EXPECT_EQ(b.station, "R Nacional da Amazonia");
  EXPECT_EQ(b.persistence, 3);
  EXPECT_EQ(b.start_date, (MonthDay{10, 25}));
  EXPECT_EQ(b.stop_date, (MonthDay{3, 29}));

  // The extra ';' makes a twelfth field, which is accepted because it is empty. A blank P gives
  // kUnknownPersistence and is no error.
  const Broadcast all_day = parsed("16.4;0000-2400;;NOR;JXN;;Eu;;;;;");  // with a trailing ';'
  EXPECT_EQ(all_day.khz, 16.4);
  EXPECT_EQ(all_day.start_minute, 0);
  EXPECT_EQ(all_day.end_minute, 24 * 60);
  EXPECT_EQ(all_day.persistence, kUnknownPersistence);
  EXPECT_FALSE(all_day.start_date);

  // An end that is not after the start belongs to the next day, so equal times last 24 hours:
  // 1200-1200 ends at 720 + 1440 = 2160 minutes.
  EXPECT_EQ(parsed("5950;1200-1200;;CUB;X;;;;1;;").end_minute, 36 * 60);  // a whole day
  EXPECT_EQ(parsed("5950;0000-0000;;CUB;;;;;1;;").end_minute, 24 * 60);   // ITU serves as name
}

TEST(Schedule, BracketedRemarksInTheDateColumnsAreNoDates) {
  const Broadcast alone = parsed("5975;1400-1500;;G;BBC;E;SAs;;1;;[0222]");
  EXPECT_FALSE(alone.stop_date);
  const Broadcast after_date = parsed("6000;1400-1457;;CHN;CRI;E;SAs;;1;0107;3112[1121]");
  // Dates are day first: 0107 is 1 July, not 7 January.
  EXPECT_EQ(after_date.start_date, (MonthDay{7, 1}));
  EXPECT_EQ(after_date.stop_date, (MonthDay{12, 31}));
  EXPECT_EQ(parsed("6000;1400-1457;;CHN;CRI;E;SAs;;1;[0110];").start_date, std::nullopt);
}

TEST(Schedule, MalformedLinesSayWhy) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Most lines break one column and leave the rest valid, so the reason must name that column.
  // 2400 may end a broadcast but not start one. A bracketed remark is dropped only when it is
  // closed and ends the column, and a date before it is still checked: 3213 fails for its day and
  // its month.
  const Case cases[] = {
      {"5950;1400-1500;;CUB;RHC", "5 fields, 11 expected"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;;;x", "12 fields, 11 expected"},
      {"abc;1400-1500;;CUB;RHC;S;CAm;;1;;", "kHz \"abc\" is no number"},
      {"-5950;1400-1500;;CUB;RHC;S;CAm;;1;;", "kHz \"-5950\" is no number"},
      {"0;1400-1500;;CUB;RHC;S;CAm;;1;;", "kHz \"0\" is no number"},
      {"5950.;1400-1500;;CUB;RHC;S;CAm;;1;;", "kHz \"5950.\" is no number"},
      {"5950;14:00-15:00;;CUB;RHC;S;CAm;;1;;", "time \"14:00-15:00\" is not hhmm-hhmm"},
      {"5950;2400-0100;;CUB;RHC;S;CAm;;1;;", "time \"2400-0100\" is not hhmm-hhmm"},
      {"5950;1460-1500;;CUB;RHC;S;CAm;;1;;", "time \"1460-1500\" is not hhmm-hhmm"},
      {"5950;1400-2401;;CUB;RHC;S;CAm;;1;;", "time \"1400-2401\" is not hhmm-hhmm"},
      {"5950;1400;;CUB;RHC;S;CAm;;1;;", "time \"1400\" is not hhmm-hhmm"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;x;;", "P \"x\" is no number"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;3202;", "Start date \"3202\" is not ddmm"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;;0113", "Stop date \"0113\" is not ddmm"},
      {"5950;1400-1500;;;--;S;CAm;;1;;", "no station name"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;;[0222", "Stop date \"[0222\" is not ddmm"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;;3112]", "Stop date \"3112]\" is not ddmm"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;;[0222]x", "Stop date \"[0222]x\" is not ddmm"},
      {"5950;1400-1500;;CUB;RHC;S;CAm;;1;3213[0101];", "Start date \"3213[0101]\" is not ddmm"},
  };
  for (const Case& c : cases) {
    const ParsedBroadcast result = parse_broadcast_line(c.line, TextEncoding::windows_1252);
    EXPECT_FALSE(result.broadcast) << c.line;
    EXPECT_EQ(result.reason, c.reason) << c.line;
  }
}

TEST(Schedule, FileWithBomCrLfAndBlankLines) {
  const std::string bytes = std::string("\xEF\xBB\xBF") + kHeader +
                            "\r\n5950;0000-2400;;CUB;R Havana Cuba;S;CAm;;1;;\r\n\r\n"
                            "bad line\n6000;1400-1500;;F;R\xc3\xa9seau;F;Af;;1;;";
  const Schedule schedule = parse_schedule(bytes);
  EXPECT_TRUE(schedule.has_header);
  ASSERT_EQ(schedule.broadcasts.size(), 2u);
  EXPECT_EQ(schedule.broadcasts[0].line_number, 2);
  EXPECT_EQ(schedule.broadcasts[1].line_number, 5);
  EXPECT_EQ(schedule.broadcasts[1].station, "Reseau");  // UTF-8 without the last line end
  ASSERT_EQ(schedule.malformed.size(), 1u);
  EXPECT_EQ(schedule.malformed[0].line_number, 4);
}

TEST(Schedule, NoHeaderIsNoSchedule) {
  EXPECT_FALSE(parse_schedule("5950;0000-2400;;CUB;RHC;S;CAm;;1;;\n").has_header);
  EXPECT_FALSE(parse_schedule("").has_header);
  EXPECT_FALSE(parse_schedule("5950.000000\t\"RHC\"\r\n").has_header);
  // A blank line may come before the header, and a header with no broadcast under it still counts
  // as one.
  const Schedule only_header = parse_schedule(std::string("\n") + kHeader + "\nnot one\n");
  EXPECT_TRUE(only_header.has_header);
  EXPECT_TRUE(only_header.broadcasts.empty());
}

}  // namespace
}  // namespace meridan
