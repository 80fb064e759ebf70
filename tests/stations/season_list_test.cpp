// The list of a real-shaped season: tests/import/fixtures/season.csv imported as
// meridan-import does it, the hour 14 database read as the program reads it, and the list
// drawn from it; coming up from the hour 20 database.
#include <gtest/gtest.h>

#include <memory>

#include "import/import_command.h"
#include "labels/label_files.h"
#include "stations/list_drawing.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;

const std::string kSeason = std::string(MERIDAN_TEST_DATA) + "/../import/fixtures/season.csv";

class SeasonList : public testing::ImportCommand {
 protected:
  std::vector<StationRow> rows_of_hour(int hour) {
    LabelDatabase database;
    select_database(database, "c:\\meridan", hour);
    return build_station_rows(database.list,
                              load_details_file(hour_file_name("c:\\meridan", hour)));
  }
  std::string line(int number) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) {
      text += surface_->text_cell(number, column);
    }
    return text;
  }
  std::unique_ptr<Surface> surface_ = std::make_unique<Surface>();
};

TEST_F(SeasonList, TheHourOfTheImportWithItsDetails) {
  ASSERT_EQ(run({"eibi", kSeason}), kImportOk) << err_.str();
  // With the common file's label, which has no details.
  testing::write_file("cmnband.mrd", "5985.000000\t\"MINE\"\r\n");
  StationList list;
  list.now = {2026y / 1 / 1, 14 * 60 + 5};  // a Thursday, the 1st
  list.receiver_khz = 5990;
  set_station_rows(list, rows_of_hour(14));
  draw_station_list(*surface_, list);
  EXPECT_EQ(line(3),
            "*    5970 RRI       R Romania Int.          English    Europe          1400-1457");
  EXPECT_EQ(line(4),
            "*    5975 BBC       BBC                     English    South Asia      1400-1500");
  EXPECT_EQ(line(5),
            "     5985 MINE                                                                  ");
  EXPECT_EQ(line(6),
            "*    6000 CRI       China Radio Int.        English    South Asia      1400-1457");
  // "21st": not on the 1st.
  EXPECT_EQ(line(7),
            "x    6040 MUNDIL    R Mundial               German     Europe          1400-1500");
  EXPECT_EQ(line(8),
            "*    6060 ROM       Reseau Outre-Mer        French     Africa          1400-1500");
  EXPECT_EQ(line(30).substr(0, 12), "6 of 6 shown");
  EXPECT_EQ(surface_->pixel(0, 4 * 16), kBlue);  // the cursor on MINE, nearest 5990 kHz

  // At 19:30 the hour 20 broadcasts are coming up, by start time and then kHz.
  set_list_moment(list, {2026y / 1 / 1, 19 * 60 + 30});
  set_coming_up(list, rows_of_hour(20));
  list_key(list, "F6");
  draw_station_list(*surface_, list);
  EXPECT_EQ(line(1).substr(0, 9), "Coming up");
  EXPECT_EQ(line(3),
            "+    1715 CRITAL    Civitavecchia R Italia  Italian    Mediterranean   2000-2030");
  EXPECT_EQ(line(30).substr(0, 14), "17 of 17 shown");
}

}  // namespace
}  // namespace meridan
