// The rows built from the labels and their details, the codes resolved, and coming up.
#include "stations/station_rows.h"

#include <gtest/gtest.h>

#include "stations/codes.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;

// The station fills two fields, the second and the last. It is copied into both, because moving it
// into the first would leave nothing reliable for the other. Target and days come last here so
// that a call can omit them.
StationDetails imported(std::string name, std::string station, std::string language,
                        std::string time, std::string target = "", std::string days = "") {
  return {std::move(name), station, std::move(language), std::move(time), std::move(target),
          std::move(days), station};
}

// Codes are matched by case, so "e" is not English. A code without a name comes back unchanged,
// the empty one included, so the list still has something to show for it.
TEST(StationCodes, ResolvedOrShownAsWritten) {
  const std::pair<const char*, const char*> languages[] = {
      {"E", "English"}, {"F", "French"},  {"S", "Spanish"},  {"G", "German"},   {"R", "Russian"},
      {"A", "Arabic"},  {"C", "Chinese"}, {"M", "Mandarin"}, {"Kaz", "Kazakh"}, {"Tib", "Tibetan"},
      {"e", "e"},       {"XYZ", "XYZ"},   {"", ""}};
  for (const auto& [code, name] : languages) EXPECT_EQ(language_name(code), name) << code;
  const std::pair<const char*, const char*> targets[] = {
      {"NAm", "North America"}, {"Eu", "Europe"}, {"ME", "Middle East"},  {"SAs", "South Asia"},
      {"Af", "Africa"},         {"As", "Asia"},   {"WAf", "West Africa"}, {"USA", "United States"},
      {"Med", "Mediterranean"}, {"Zz", "Zz"}};
  for (const auto& [code, name] : targets) EXPECT_EQ(target_name(code), name) << code;
}

// The labels decide which rows exist; details are joined by frequency and used only if their name
// equals the label's. The details at 9999 have no label and make no row, so four labels give four
// rows.
TEST(StationRows, OnePerLabelWithTheDetailsThatStillNameIt) {
  LabelList labels;
  labels.store_label("BBC", 5975);
  labels.store_label("MINE", 6000);  // renamed since the import: the details are not its
  labels.store_label("CRI", 6010.5);
  labels.store_label("TYPED", 7777);  // no details
  const ScheduleDetails details = {
      {5975, imported("BBC", "BBC", "E", "1400-1500", "SAs", "Mo-Fr")},
      {6000, imported("CRI", "China Radio Int.", "E", "1400-1457")},
      {6010.5, imported("CRI", "China Radio Int.", "Xq", "1400-1457", "Nowhere")},
      {9999, imported("GONE", "Gone", "E", "1400-1500")},
  };
  const std::vector<StationRow> rows = build_station_rows(labels, details);
  // Stops the test here if the count is wrong, as the lines below index the rows.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].khz_shown, "5975");
  EXPECT_EQ(rows[0].station, "BBC");
  EXPECT_EQ(row_language(rows[0]), "English");
  EXPECT_EQ(row_target(rows[0]), "South Asia");
  EXPECT_EQ(rows[0].time, "1400-1500");
  // One bit for each day from Monday to Friday: the five low bits, 0x1F.
  EXPECT_EQ(rows[0].days.weekdays, 0x1F);
  EXPECT_EQ(rows[1].name, "MINE");
  EXPECT_EQ(rows[1].station, "");
  // MINE has no times because the details at 6000 name CRI, which is also why its status below is
  // unknown.
  EXPECT_FALSE(rows[1].times);
  EXPECT_EQ(rows[2].khz_shown, "6010.5");
  EXPECT_EQ(row_language(rows[2]), "Xq");  // unknown codes as written
  EXPECT_EQ(row_target(rows[2]), "Nowhere");
  EXPECT_EQ(rows[3].name, "TYPED");

  // A copy, because update_air_status writes the status into the rows it is given.
  std::vector<StationRow> timed = rows;
  // At 14:58 BBC runs on until 15:00, and Thursday is within its Mo-Fr, while CRI ended at 14:57,
  // earlier in the same hour.
  update_air_status(timed, {2026y / 1 / 1, 14 * 60 + 58});
  EXPECT_EQ(timed[0].status, AirStatus::on_air);
  EXPECT_EQ(timed[1].status, AirStatus::unknown);
  EXPECT_EQ(timed[2].status, AirStatus::earlier);
  EXPECT_EQ(timed[3].status, AirStatus::unknown);
}

// Only the decimals that are needed appear: 5975 has no point, and 9580.125 keeps all three
// places.
TEST(StationRows, KhzShownAsTheDialReadsIt) {
  const std::pair<double, const char*> cases[] = {
      {5975, "5975"}, {6010.5, "6010.5"}, {16.4, "16.4"},        {9580.125, "9580.125"},
      {0, "0"},       {-5, "-5"},         {33999.99, "33999.99"}};
  for (const auto& [khz, text] : cases) EXPECT_EQ(shown_khz(khz), text) << khz;
}

TEST(StationRows, ComingUpByStartTime) {
  // LATE has the lowest frequency but starts after SOON, so an order by kHz would put it first and
  // fail.
  LabelList next;
  next.store_label("LATE", 9500);
  next.store_label("SOON", 9600);
  next.store_label("SAT", 9700);
  next.store_label("ON", 9800);
  // No details are given for MARK, so it has no start time and must not be listed.
  next.store_label("MARK", 9900);
  const ScheduleDetails details = {
      {9500, imported("LATE", "Late", "E", "1500-1600")},
      {9600, imported("SOON", "Soon", "E", "1430-1600")},
      {9700, imported("SAT", "Saturday", "E", "1500-1600", "", "Sa")},
      {9800, imported("ON", "On now", "E", "1400-1600")},
  };
  // 14:05 on a Thursday: Soon in 25 minutes, Late in 55; Saturday's is not today; On now has
  // started.
  const std::vector<StationRow> rows = coming_up_rows(next, details, {2026y / 1 / 1, 14 * 60 + 5});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "SOON");
  EXPECT_EQ(rows[0].starts_in, 25);
  EXPECT_EQ(rows[1].name, "LATE");
  // The 15:00 start is outside the clock's hour, where air_status alone says off for 1500-1600 at
  // 14:05. A row that is coming up carries "later" all the same.
  EXPECT_EQ(rows[1].status, AirStatus::later);
}

}  // namespace
}  // namespace meridan
