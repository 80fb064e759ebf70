// The station list as a state machine: filters, the cursor row and its scrolling, keys and
// presses with what they ask of the App.
#include "stations/station_list.h"

#include <gtest/gtest.h>

#include "stations/band_filter.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;

constexpr ListMoment kAt1405{2026y / 1 / 1, 14 * 60 + 5};  // a Thursday

StationRow row(double khz, std::string name, std::string station = "", std::string language = "",
               std::string time = "") {
  StationRow r;
  r.khz = khz;
  r.khz_shown = shown_khz(khz);
  r.name = std::move(name);
  r.station = std::move(station);
  r.language_code = std::move(language);
  r.time = time;
  r.times = parse_broadcast_time(time);
  return r;
}

// 100 rows from 5900 kHz at 5 kHz steps, named S0 ... S99.
std::vector<StationRow> many_rows() {
  std::vector<StationRow> rows;
  for (int i = 0; i < 100; ++i) rows.push_back(row(5900 + 5 * i, "S" + std::to_string(i)));
  return rows;
}

std::vector<std::string> shown_names(const StationList& list) {
  std::vector<std::string> names;
  for (const std::size_t i : list.shown) names.push_back(view_rows(list)[i].name);
  return names;
}

std::string cursor_name(const StationList& list) {
  return view_rows(list)[list.shown[list.cursor]].name;
}

class StationListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.now = kAt1405;
    list_.receiver_khz = 6000;
    set_station_rows(list_, {
                                row(5975, "BBC", "BBC", "E", "1400-1500"),
                                row(6000, "CRI", "China Radio Int.", "E", "1400-1457"),
                                row(6010.5, "RNC", "R Nacional", "S", "1430-1500"),
                                row(6060, "ROM", "Reseau Outre-Mer", "F", "1300-1400"),
                                row(9580, "CRI2", "", "", ""),
                                row(15400, "VOA", "Voice of America", "E", "1400-1500"),
                            });
  }
  void type(std::string_view keys) {
    for (const char ch : keys) list_key(list_, std::string(1, ch));
  }
  StationList list_;
};

TEST_F(StationListTest, TheCursorSitsAtOrNearestTheReceiver) {
  const std::pair<double, const char*> cases[] = {
      {6000, "CRI"}, {6005, "CRI"},  // equally near: the lower
      {6006, "RNC"}, {100, "BBC"},  {30000, "VOA"}, {9000, "CRI2"}, {6035, "RNC"}, {6035.5, "ROM"},
  };
  for (const auto& [khz, name] : cases) {
    follow_receiver(list_, khz);
    EXPECT_EQ(cursor_name(list_), name) << khz;
  }
}

TEST_F(StationListTest, TypingNarrowsCaseInsensitively) {
  struct Case {
    const char* typed;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"cri", {"CRI", "CRI2"}},       // short names
      {"CHINA", {"CRI"}},             // the full name
      {"span", {"RNC"}},              // the language
      {"60", {"CRI", "RNC", "ROM"}},  // kHz: 6000, 6010.5, 6060
      {"6010.5", {"RNC"}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    list_key(list_, "Escape");
    type(c.typed);
    EXPECT_EQ(list_.filter, c.typed);
    EXPECT_EQ(shown_names(list_), c.shown) << c.typed;
  }
  // Backspace removes one character, Escape all of them.
  list_key(list_, "Escape");
  type("cri2");
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"CRI2"}));
  list_key(list_, "Backspace");
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"CRI", "CRI2"}));
  list_key(list_, "Escape");
  EXPECT_EQ(list_.filter, "");
  EXPECT_EQ(list_.shown.size(), 6u);
  list_key(list_, "Backspace");  // nothing to remove
  EXPECT_EQ(list_.shown.size(), 6u);
}

TEST_F(StationListTest, BandsOnTheAirAndComingUp) {
  list_key(list_, "Tab");  // 0.1 - 6.1
  EXPECT_EQ(kBandFilters[list_.band].caption, "0.1 - 6.1");
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"BBC", "CRI", "RNC", "ROM"}));
  list_key(list_, "Shift+Tab");
  list_key(list_, "Shift+Tab");  // all, then back round to 11 m
  EXPECT_EQ(kBandFilters[list_.band].caption, "11 m");
  EXPECT_TRUE(list_.shown.empty());
  list_key(list_, "Tab");
  EXPECT_EQ(list_.band, 0u);
  for (int i = 0; i < 16; ++i) list_key(list_, "Tab");  // 19 m
  EXPECT_EQ(kBandFilters[list_.band].caption, "19 m");
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"VOA"}));
  list_.band = 0;

  // F5: on the air only, and the filter and the band still apply.
  list_key(list_, "F5");
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"BBC", "CRI", "VOA"}));
  type("china");
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"CRI"}));
  list_key(list_, "Escape");
  // At 14:58 CRI has ended and RNC begun.
  set_list_moment(list_, {kAt1405.date, 14 * 60 + 58});
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"BBC", "RNC", "VOA"}));
  list_key(list_, "F5");
  EXPECT_EQ(list_.shown.size(), 6u);

  // F6: what starts within the hour, this hour's and the next hour's, by start.
  set_list_moment(list_, kAt1405);
  set_coming_up(list_, {row(9500, "NEXT", "Next", "E", "1500-1600"),
                        row(6010.5, "RNC", "R Nacional", "S", "1430-1500")});
  list_key(list_, "F6");
  EXPECT_EQ(list_.view, ListView::coming_up);
  EXPECT_EQ(shown_names(list_), (std::vector<std::string>{"RNC", "NEXT"}));
  list_key(list_, "F6");
  EXPECT_EQ(list_.view, ListView::stations);
  EXPECT_EQ(cursor_name(list_), "CRI");  // back on the receiver's row
}

TEST_F(StationListTest, EnterAndPressesTuneAndF2Closes) {
  follow_receiver(list_, 6010.5);
  ListOutcome outcome = list_key(list_, "Enter");
  EXPECT_EQ(outcome.action, ListAction::tune);
  EXPECT_EQ(outcome.frequency_text, "6010.500000");
  // Row lines start at text line 3 (y 32): the fifth row (CRI2) is on line 7.
  EXPECT_EQ(list_row_at(list_, 0, 32), 0);
  EXPECT_EQ(list_row_at(list_, 639, 6 * 16 + 15), 4);
  EXPECT_EQ(list_row_at(list_, 100, 31), -1);      // the heading line
  EXPECT_EQ(list_row_at(list_, 100, 9 * 16), -1);  // below the last row
  EXPECT_EQ(list_row_at(list_, 640, 40), -1);
  outcome = list_press(list_, 100, 6 * 16 + 3);
  EXPECT_EQ(outcome.action, ListAction::tune);
  EXPECT_EQ(outcome.frequency_text, "9580.000000");
  EXPECT_EQ(cursor_name(list_), "CRI2");
  EXPECT_EQ(list_press(list_, 100, 5).action, ListAction::none);
  EXPECT_EQ(list_key(list_, "F2").action, ListAction::close);
  // Keys that mean nothing here, and Enter with no row shown, ask nothing.
  for (const char* key : {"F1", "F12", "Left", "", "ab"}) {
    EXPECT_EQ(list_key(list_, key).action, ListAction::none) << key;
  }
  type("zz");
  EXPECT_EQ(list_key(list_, "Enter").action, ListAction::none);
}

TEST(StationListScroll, CursorKeysKeepTheCursorInView) {
  StationList list;
  list.receiver_khz = 5900;
  set_station_rows(list, many_rows());
  struct Step {
    const char* key;
    std::size_t cursor;
    std::size_t top;
  };
  const Step steps[] = {
      {"Up", 0, 0},     {"Down", 1, 0},       {"PageDown", 28, 2}, {"PageDown", 55, 29},
      {"Up", 54, 29},   {"PageUp", 27, 27},   {"Home", 0, 0},      {"End", 99, 73},
      {"Down", 99, 73}, {"PageDown", 99, 73}, {"PageUp", 72, 72},  {"Up", 71, 71},
  };
  for (const Step& s : steps) {
    list_key(list, s.key);
    EXPECT_EQ(list.cursor, s.cursor) << s.key;
    EXPECT_EQ(list.top, s.top) << s.key;
  }
  // Following the receiver scrolls only as far as it must.
  follow_receiver(list, 5900 + 5 * 20);
  EXPECT_EQ(list.cursor, 20u);
  EXPECT_EQ(list.top, 20u);
  follow_receiver(list, 5900 + 5 * 50);
  EXPECT_EQ(list.top, 24u);  // the last row line
  // A filter that leaves fewer rows than a page shows them all from the top.
  list_key(list, "S");
  list_key(list, "9");
  EXPECT_EQ(list.shown.size(), 11u);  // S9, S90-S99
  EXPECT_EQ(list.top, 0u);
  EXPECT_EQ(cursor_name(list), "S90");  // 6350 kHz is nearest S50's 6150
}

}  // namespace
}  // namespace meridan
