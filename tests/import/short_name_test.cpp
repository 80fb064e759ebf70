// The short names of realistic station names.
#include "import/short_name.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(ShortName, RealisticStationNames) {
  struct Case {
    const char* station;
    const char* name;
  };
  const Case cases[] = {
      // Abbreviations the schedule already uses.
      {"BBC", "BBC"},
      {"NHK World Radio Japan", "NHK"},
      {"KBS World Radio", "KBS"},
      {"WRMI", "WRMI"},
      {"CNR1", "CNR1"},
      {"RFE/RL", "RFERL"},
      // Known stations.
      {"Deutsche Welle", "DW"},
      {"Voice of America", "VOA"},
      // Radio dropped, the rest fits.
      {"R Japan", "JAPAN"},
      {"Radio Rossii", "ROSSII"},
      {"R. Marti", "MARTI"},
      {"Family Radio", "FAMILY"},
      // Initials of three or more words.
      {"R Free Asia", "RFA"},
      {"China Radio Int.", "CRI"},
      {"R.Taiwan Int.", "RTI"},
      {"R Romania Int'l", "RRI"},
      {"Trans World Radio", "TWR"},
      {"Adventist World R", "AWR"},
      {"All India Radio", "AIR"},
      {"R Exterior de Espana", "REE"},
      {"Voice of Turkey", "VOT"},
      {"CHINA RADIO INT", "CRI"},  // all capitals: no word counts as an abbreviation
      // Two words share the width; one word loses vowels from its end.
      {"Reach Beyond", "REABEY"},
      {"R Thailand", "THALND"},
      {"Vatican R", "VATICN"},
      {"Radio Educacion", "EDUCCN"},
      {"Polskie Radio", "POLSKI"},
      {"R de la Habana", "HABANA"},
      {"Radio 1", "RADIO1"},
      // Abbreviations the schedule writes in brackets or in the name, and numbers after them.
      {"Echo of Hope (VOH)", "VOH"},
      {"The Mighty KBC", "KBC"},
      {"China National Radio 11", "CNR11"},
      {"China National Radio 17", "CNR17"},
      {"CNR 1", "CNR1"},
      {"Sarawak FM", "SARAFM"},  // FM says what it is, not which
      // A well-known broadcaster's abbreviation goes to that broadcaster only.
      {"Voice of Korea", "VOK"},
      {"VOA Radiogram", "VOA"},
      {"Voice of Tajik", "VOTAJK"},
      {"Civitavecchia R Italia", "CRITAL"},
      {"Voice of Africa", "VOAFRC"},
      {"  ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(short_station_name(c.station, kDefaultNameWidth), c.name) << c.station;
  }
}

TEST(ShortName, WidthIsHonoured) {
  EXPECT_EQ(short_station_name("R Thailand", 7), "THAILND");
  EXPECT_EQ(short_station_name("R Thailand", 8), "THAILND");  // the dial shows no more than 7
  EXPECT_EQ(short_station_name("Voice of the Tigray Revolution", 4), "VOTR");
  EXPECT_EQ(short_station_name("BBC", 2), "BB");
  EXPECT_EQ(short_station_name("Reach Beyond", 1), "R");
  EXPECT_EQ(short_station_name("Deutsche Welle", 1), "D");
}

}  // namespace
}  // namespace meridan
