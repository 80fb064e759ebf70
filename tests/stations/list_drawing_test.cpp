// The station list drawn on a 640 x 480 surface: its text cells, as the replay reads them, and
// the colours of the rows.
#include "stations/list_drawing.h"

#include <gtest/gtest.h>

#include <memory>

namespace meridan {
namespace {

using namespace std::chrono_literals;

// Reads count cells rightwards from a line and column that both start at 1, so (3, 1, 80) is the
// whole first row line. The spaces of blank cells are kept, which lets the tests check padding and
// erased text.
std::string cells(const Surface& surface, int line, int column, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += surface.text_cell(line, column + static_cast<int>(i));
  }
  return text;
}

// Builds a row by hand with its time both as text and parsed. The days stay at their default, and
// an empty time leaves the parsed one empty, which is how TYPED comes to have no schedule.
StationRow imported(double khz, std::string name, std::string station, std::string language,
                    std::string target, std::string time) {
  StationRow r;
  r.khz = khz;
  r.khz_shown = shown_khz(khz);
  r.name = std::move(name);
  r.station = std::move(station);
  r.language_code = std::move(language);
  r.target_code = std::move(target);
  // Copied, not moved, because the next line still parses the same string.
  r.time = time;
  r.times = parse_broadcast_time(time);
  return r;
}

class ListDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // 14:05 is set before the rows go in, since their marks are expected to be right without a
    // later set_list_moment.
    list_.now = {2026y / 1 / 1, 14 * 60 + 5};
    list_.receiver_khz = 6000;
    std::vector<StationRow> rows = {
        imported(5975, "BBC", "BBC", "E", "SAs", "1400-1500"),
        imported(6000, "CRI", "China Radio Int.", "E", "SAs", "1400-1457"),
        imported(6010.5, "RNC", "R Nacional", "S", "SAm", "1430-1500"),
        imported(6060, "ROM", "Reseau Outre-Mer", "F", "Af", "1300-1400"),
        imported(7777, "TYPED", "", "", "", ""),
    };
    // RNC starts at 14:30, so at 14:05 it is marked "+" like a regular broadcast; the irregular
    // days show only once it is on, as "?".
    rows[2].days = parse_day_code("irr");
    set_station_rows(list_, std::move(rows));
    draw_station_list(*surface_, list_);
  }
  StationList list_;
  std::unique_ptr<Surface> surface_ = std::make_unique<Surface>();
};

// The status mark is in column 1 and the L in column 2, each drawn without regard to the other: an
// unknown status leaves a blank before the L, and the frequency never shifts.
TEST(ListRowText, ALoggedStationIsMarkedBesideItsStatus) {
  StationRow row = imported(5975, "BBC", "BBC", "E", "SAs", "1400-1500");
  row.status = AirStatus::on_air;
  row.logged = true;
  EXPECT_EQ(list_row_text(row).substr(0, 20), "*L   5975 BBC       ");
  row.status = AirStatus::unknown;
  EXPECT_EQ(list_row_text(row).substr(0, 20), " L   5975 BBC       ");
  row.logged = false;
  EXPECT_EQ(list_row_text(row).substr(0, 20), "     5975 BBC       ");
}

TEST_F(ListDrawing, TextInItsColumns) {
  // With nothing typed the filter shows as an underscore.
  EXPECT_EQ(cells(*surface_, 1, 1, 40), "Stations   Filter: _                    ");
  EXPECT_EQ(cells(*surface_, 1, 46, 9), "Band: all");
  EXPECT_EQ(cells(*surface_, 2, 1, 80),
            "      kHz Name      Station                 Language   Target          Time     ");
  EXPECT_EQ(cells(*surface_, 3, 1, 80),
            "*    5975 BBC       BBC                     English    South Asia      1400-1500");
  // The frequency is aligned right, so 6010.5 and 5975 both end in column 9, under the heading's
  // kHz.
  EXPECT_EQ(cells(*surface_, 5, 1, 80),
            "+  6010.5 RNC       R Nacional              Spanish    South America   1430-1500");
  EXPECT_EQ(cells(*surface_, 6, 1, 20), "     6060 ROM       ");
  EXPECT_EQ(cells(*surface_, 7, 1, 20), "     7777 TYPED     ");
  EXPECT_EQ(cells(*surface_, 8, 1, 80), std::string(80, ' '));
  EXPECT_EQ(cells(*surface_, 30, 1, 16), "5 of 5 shown    ");

  // All three limits apply together. "ch" finds China Radio Int. but also the French of ROM, which
  // is inside the band too; F5 drops ROM because it ended at 14:00, leaving one row.
  list_key(list_, "c");
  list_key(list_, "h");
  list_key(list_, "F5");
  list_key(list_, "Tab");
  // Drawn on the same surface as before, so anything the drawing failed to erase would still be
  // there.
  draw_station_list(*surface_, list_);
  EXPECT_EQ(cells(*surface_, 1, 12, 10), "Filter: ch");
  EXPECT_EQ(cells(*surface_, 1, 46, 15), "Band: 0.1 - 6.1");
  EXPECT_EQ(cells(*surface_, 1, 66, 15), "On the air only");
  EXPECT_EQ(cells(*surface_, 3, 1, 20), "*    6000 CRI       ");
  EXPECT_EQ(cells(*surface_, 4, 1, 80), std::string(80, ' '));  // the old rows are gone
  EXPECT_EQ(cells(*surface_, 30, 1, 12), "1 of 5 shown");
}

TEST_F(ListDrawing, BrightOnTheAirDimmerOtherwiseAndTheCursorRowOnBlue) {
  // A glyph's pixels are its row's colour; the ground of the cursor row (CRI, line 4) is blue,
  // every other row's black.
  const auto glyph_colour = [&](int line, int column) {
    const int left = (column - 1) * 8;
    const int top = (line - 1) * 16;
    for (int y = top; y < top + 16; ++y) {
      for (int x = left; x < left + 8; ++x) {
        const int colour = surface_->pixel(x, y);
        // The first pixel that is neither ground colour decides. A blank cell gives -1, so the
        // column asked for must hold a character; column 6 has a digit of the frequency in all
        // five rows.
        if (colour != kBlack && colour != kBlue) return colour;
      }
    }
    return -1;
  };
  EXPECT_EQ(glyph_colour(3, 6), kWhite);      // on the air
  EXPECT_EQ(glyph_colour(4, 6), kWhite);      // on the air, the cursor row
  EXPECT_EQ(glyph_colour(5, 6), kLightGrey);  // later this hour
  EXPECT_EQ(glyph_colour(6, 6), kDarkGrey);   // not in this hour
  EXPECT_EQ(glyph_colour(7, 6), kLightGrey);  // no schedule
  EXPECT_EQ(surface_->pixel(0, 3 * 16), kBlue);
  EXPECT_EQ(surface_->pixel(639, 4 * 16 - 1), kBlue);
  EXPECT_EQ(surface_->pixel(639, 3 * 16 - 1), kBlack);
  EXPECT_EQ(surface_->pixel(0, 4 * 16), kBlack);

  // Irregular days on the air: maybe, in yellow; the cursor follows the receiver.
  set_list_moment(list_, {list_.now.date, 14 * 60 + 40});
  follow_receiver(list_, 5975);
  draw_station_list(*surface_, list_);
  EXPECT_EQ(cells(*surface_, 5, 1, 1), "?");
  EXPECT_EQ(glyph_colour(5, 6), kYellow);
  EXPECT_EQ(surface_->pixel(0, 2 * 16), kBlue);
  EXPECT_EQ(surface_->pixel(0, 3 * 16), kBlack);
}

TEST(ListDrawingScroll, APageFromTheTopRowAndLongTextCut) {
  StationList list;
  std::vector<StationRow> rows;
  for (int i = 0; i < 40; ++i) {
    rows.push_back(imported(6000 + i, "LONGNAME" + std::to_string(i),
                            "A station name far too long for its column", "V", "CAm", "0000-2400"));
  }
  set_station_rows(list, std::move(rows));
  follow_receiver(list, 6039);
  auto surface = std::make_unique<Surface>();
  draw_station_list(*surface, list);
  EXPECT_EQ(list.top, 13u);
  EXPECT_EQ(cells(*surface, 3, 1, 80),
            "*    6013 LONGNAME1 A station name far too  Vietnamese Central America 0000-2400");
  EXPECT_EQ(cells(*surface, 29, 1, 20), "*    6039 LONGNAME3 ");
  EXPECT_EQ(surface->pixel(0, 28 * 16), kBlue);
  EXPECT_EQ(cells(*surface, 30, 1, 14), "40 of 40 shown");
}

}  // namespace
}  // namespace meridan
