// The hours a broadcast is on the air in, under each day filter, and one label per frequency.
#include "import/hour_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "import/short_name.h"

namespace meridan {
namespace {

using namespace std::chrono;

Broadcast broadcast(const std::string& line) {
  auto parsed = parse_broadcast_line(line, TextEncoding::windows_1252);
  EXPECT_TRUE(parsed.broadcast) << line << ": " << parsed.reason;
  return parsed.broadcast.value_or(Broadcast{});
}

std::set<int> hours_on(const std::string& line, const DayFilter& filter = {}) {
  const Broadcast b = broadcast(line);
  std::set<int> hours;
  for (int hour = 0; hour < kHoursPerDay; ++hour) {
    if (on_air_in_hour(b, hour, filter)) hours.insert(hour);
  }
  return hours;
}

DayFilter on_weekday(int weekday) {
  DayFilter filter;
  filter.kind = DayFilter::Kind::weekday;
  filter.weekday = weekday;
  return filter;
}

DayFilter on_date(int y, unsigned m, unsigned d) {
  DayFilter filter;
  filter.kind = DayFilter::Kind::date;
  filter.date = year_month_day{year(y), month(m), day(d)};
  return filter;
}

std::string line_with(const std::string& time, const std::string& days,
                      const std::string& dates = ";") {
  return "5950;" + time + ";" + days + ";CUB;R Havana Cuba;S;CAm;;1;" + dates;
}

TEST(HourPlan, AnyPartOfTheHourCounts) {
  EXPECT_EQ(hours_on(line_with("1400-1500", "")), (std::set<int>{14}));
  EXPECT_EQ(hours_on(line_with("1330-1401", "")), (std::set<int>{13, 14}));
  EXPECT_EQ(hours_on(line_with("1459-1600", "")), (std::set<int>{14, 15}));
  EXPECT_EQ(hours_on(line_with("2300-0100", "")), (std::set<int>{23, 0}));
  EXPECT_EQ(hours_on(line_with("2330-0030", "")), (std::set<int>{23, 0}));
  EXPECT_EQ(hours_on(line_with("0000-2400", "")).size(), 24u);
  EXPECT_EQ(hours_on(line_with("0600-0600", "")).size(), 24u);
}

TEST(HourPlan, WeekdayFilterFollowsTheBroadcastPastMidnight) {
  const std::string late_monday = line_with("2300-0100", "Mo");
  EXPECT_EQ(hours_on(late_monday, on_weekday(0)), (std::set<int>{23}));
  EXPECT_EQ(hours_on(late_monday, on_weekday(1)), (std::set<int>{0}));  // Tuesday after 0000
  EXPECT_TRUE(hours_on(late_monday, on_weekday(2)).empty());
  const std::string weekend = line_with("1400-1500", "Sa-Mo");
  EXPECT_EQ(hours_on(weekend, on_weekday(6)), (std::set<int>{14}));
  EXPECT_TRUE(hours_on(weekend, on_weekday(3)).empty());
  EXPECT_EQ(hours_on(line_with("1400-1500", "1245"), on_weekday(3)), (std::set<int>{14}));
  // Codes that name no weekday are kept on any.
  for (const char* days : {"irr", "24Dec", "Ram"}) {
    EXPECT_EQ(hours_on(line_with("1400-1500", days), on_weekday(3)), (std::set<int>{14})) << days;
  }
  EXPECT_TRUE(hours_on(line_with("1400-1500", "1.Sa"), on_weekday(3)).empty());
}

TEST(HourPlan, DateFilterHonoursDatedCodesAndStartStop) {
  const DayFilter christmas_eve = on_date(2026, 12, 24);  // a Thursday
  EXPECT_EQ(hours_on(line_with("1400-1500", "Th"), christmas_eve), (std::set<int>{14}));
  EXPECT_TRUE(hours_on(line_with("1400-1500", "Fr"), christmas_eve).empty());
  EXPECT_EQ(hours_on(line_with("1400-1500", "24Dec"), christmas_eve), (std::set<int>{14}));
  EXPECT_TRUE(hours_on(line_with("1400-1500", "25Dec"), christmas_eve).empty());
  EXPECT_EQ(hours_on(line_with("1400-1500", "4.Th"), christmas_eve), (std::set<int>{14}));
  EXPECT_TRUE(hours_on(line_with("1400-1500", "1.Th"), christmas_eve).empty());
  EXPECT_EQ(hours_on(line_with("1400-1500", "irr"), christmas_eve), (std::set<int>{14}));
  // Wednesday the 23rd's late broadcast is on in the first hour of the 24th.
  EXPECT_EQ(hours_on(line_with("2330-0030", "We"), christmas_eve), (std::set<int>{0}));
  EXPECT_EQ(hours_on(line_with("2330-0030", "23Dec"), christmas_eve), (std::set<int>{0}));

  // Start and Stop dates, also over the new year.
  EXPECT_EQ(hours_on(line_with("1400-1500", "", "2510;2903"), christmas_eve).size(), 1u);
  EXPECT_TRUE(hours_on(line_with("1400-1500", "", "2903;2510"), christmas_eve).empty());
  EXPECT_TRUE(hours_on(line_with("1400-1500", "", "2512;"), christmas_eve).empty());
  EXPECT_EQ(hours_on(line_with("1400-1500", "", "2412;2412"), christmas_eve).size(), 1u);
  EXPECT_TRUE(hours_on(line_with("1400-1500", "", ";2312"), christmas_eve).empty());
  // Without a date filter the dates do not matter.
  EXPECT_EQ(hours_on(line_with("1400-1500", "", "2903;2510")).size(), 1u);
}

TEST(HourPlan, OneLabelPerFrequencyTheMostRegularThenTheFirst) {
  const std::vector<Broadcast> broadcasts = {
      broadcast("6000;1330-1430;;USA;Voice of America;E;Af;;2;;"),
      broadcast("6000;1400-1500;;CHN;China Radio Int.;C;As;;1;;"),
      broadcast("6000;1400-1500;;TWN;R Taiwan Int.;C;As;;1;;"),
      broadcast("6010;1400-1500;;THA;R Thailand;T;As;;;;"),
      broadcast("6010;1400-1500;;CUB;R Havana Cuba;S;CAm;;;;"),
      broadcast("6020;1400-1500;;XYZ;;E;Eu;;1;;"),
  };
  const ImportPlan plan = plan_import(broadcasts, {}, kDefaultNameWidth);
  const auto& hours = plan.hours;
  EXPECT_EQ(hours[13].labels, (std::map<double, std::string>{{6000, "VOA"}}));
  EXPECT_EQ(hours[14].labels,
            (std::map<double, std::string>{{6000, "CRI"}, {6010, "THALND"}, {6020, "XYZ"}}));
  // Broadcasts, not broadcast-hours: the five that met another on 6000 and 6010 kHz.
  EXPECT_EQ(plan.shared, 5);
  EXPECT_EQ(plan_hours(broadcasts, {}, 3)[14].labels.at(6010), "THL");
}

TEST(HourPlan, NoTwoStationsShareANameInAnHour) {
  const std::vector<Broadcast> broadcasts = {
      broadcast("9600;2000-2100;;ARG;R Nacional Argentina;S;SAm;;1;;"),
      broadcast("9610;2000-2100;;ARG;R Nacional Arg.;S;SAm;;1;;"),
      broadcast("9620;1000-1100;;ARG;R Nacional Arg.;S;SAm;;1;;"),
      broadcast("9630;2000-2100;;ARG;R Nacional Arg.;S;SAm;;1;;"),
      // One broadcaster under two texts keeps its one name.
      broadcast("6000;2000-2100;;USA;Voice of America;E;Af;;1;;"),
      broadcast("6010;2000-2100;;USA;VOA Radiogram;E;Af;;1;;"),
      broadcast("6020;2000-2100;;ROU;R Romania Int.;E;Eu;;1;;"),
      broadcast("6030;2000-2100;;ROU;R. Romania Int'l;E;Eu;;1;;"),
      // The same words are one station; a name that ends in a digit is told apart by a letter.
      broadcast("7000;2000-2100;;XYZ;WXYZ 1;E;Eu;;1;;"),
      broadcast("7010;2000-2100;;XYZ;WXYZ-1;E;Eu;;1;;"),
      broadcast("7020;2000-2100;;GUM;KTWR 1;E;As;;1;;"),
      broadcast("7030;2000-2100;;GUM;KTWR 1 Guam;E;As;;1;;"),
  };
  const ImportPlan plan = plan_import(broadcasts, {}, kDefaultNameWidth);
  EXPECT_EQ(plan.hours[20].labels, (std::map<double, std::string>{{6000, "VOA"},
                                                                  {6010, "VOA"},
                                                                  {6020, "RRI"},
                                                                  {6030, "RRI"},
                                                                  {7000, "WXYZ1"},
                                                                  {7010, "WXYZ1"},
                                                                  {7020, "KTWR1"},
                                                                  {7030, "KTWR1A"},
                                                                  {9600, "RNA"},
                                                                  {9610, "RNA2"},
                                                                  {9630, "RNA2"}}));
  // The station has its one name in every hour, also where it would not collide.
  EXPECT_EQ(plan.hours[10].labels.at(9620), "RNA2");
  ASSERT_EQ(plan.choices.size(), 2u);
  EXPECT_EQ(plan.choices[0].station, "R Nacional Arg.");
  EXPECT_EQ(plan.choices[0].wanted, "RNA");
  EXPECT_EQ(plan.choices[0].chosen, "RNA2");
  EXPECT_EQ(plan.choices[0].holder, "R Nacional Argentina");
  EXPECT_EQ(plan.choices[1].station, "KTWR 1 Guam");
  EXPECT_EQ(plan.choices[1].chosen, "KTWR1A");
}

// Names are distinct within an hour, not over the day: a station on the air only in hours
// where no other has its name keeps it, however many others have it at other hours.
TEST(HourPlan, ANameIsReusedByStationsOfOtherHours) {
  const std::vector<Broadcast> broadcasts = {
      broadcast("9600;2000-2100;;ARG;R Nacional Argentina;S;SAm;;1;;"),
      broadcast("9620;1000-1100;;ARG;R Nacional Arg.;S;SAm;;1;;"),
      broadcast("9640;0300-0400;;ARG;Radio Nacional A.;S;SAm;;1;;"),
  };
  const ImportPlan plan = plan_import(broadcasts, {}, kDefaultNameWidth);
  EXPECT_EQ(plan.hours[20].labels.at(9600), "RNA");
  EXPECT_EQ(plan.hours[10].labels.at(9620), "RNA");
  EXPECT_EQ(plan.hours[3].labels.at(9640), "RNA");
  EXPECT_TRUE(plan.choices.empty());
}

}  // namespace
}  // namespace meridan
