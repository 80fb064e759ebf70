// The list window's file: its text, what a damaged one reads as, and its atomic rewrite.
#include "stations/list_window_file.h"

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace meridan {
namespace {

using testing::read_file;
using testing::write_file;

TEST(ListWindowFile, TextReadBack) {
  // The second flag says that the window has a place; only then are x and y written. The negative
  // x must survive the round trip.
  const ListWindowState placed{true, true, -20, 80, 1280, 960};
  EXPECT_EQ(list_window_text(placed), "open=1\r\nx=-20\r\ny=80\r\nwidth=1280\r\nheight=960\r\n");
  EXPECT_EQ(parse_list_window_text(list_window_text(placed)), placed);
  // Without a place the x and y lines are left out, and reading the text back gives the defaults
  // again.
  const ListWindowState unplaced;
  EXPECT_EQ(list_window_text(unplaced), "open=0\r\nwidth=640\r\nheight=480\r\n");
  EXPECT_EQ(parse_list_window_text(list_window_text(unplaced)), unplaced);
}

// Each line is judged by itself, so a bad value costs only its own field. The exception is the
// place, which needs both x and y.
TEST(ListWindowFile, DamagedLinesKeepTheDefaults) {
  struct Case {
    const char* text;
    ListWindowState state;
  };
  const Case cases[] = {
      {"", {}},
      {"open=1\nwidth=800\n", {true, false, 0, 0, 800, 480}},  // LF alone reads
      {"open=yes\r\nx=5\r\n", {}},                             // x without y: no place
      {"width=10\r\nheight=99999\r\n", {}},                    // out of range
      {"width= 800\r\nheight=600x\r\nopen=2\r\n", {}},         // not numbers
      {"x=1\r\ny=2\r\ncolour=red\r\nnonsense\r\n", {false, true, 1, 2, 640, 480}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_list_window_text(c.text), c.state) << c.text;
}

class ListWindowFileOnDisk : public testing::ScratchDirectory {};

TEST_F(ListWindowFileOnDisk, WrittenBesideTheSettingsAndReadAgain) {
  // Nothing has written the file yet, and a missing one reads as the defaults: closed, no place,
  // 640 x 480.
  EXPECT_EQ(read_list_window_state(std::string(kListWindowFileName)), ListWindowState{});
  write_file("MERIDAN.INI", "port=COM1\r\n");
  const ListWindowState state{true, true, 10, 20, 640, 480};
  // A write that yields no status counts here as discarded, so it fails the comparison.
  EXPECT_EQ(write_list_window_state("MERIDAN.LST", state).value_or(ReplaceStatus::discarded),
            ReplaceStatus::written);
  EXPECT_EQ(read_list_window_state("MERIDAN.LST"), state);
  // Writing the list window's file must leave the settings beside it untouched.
  EXPECT_EQ(read_file("MERIDAN.INI"), "port=COM1\r\n");
  std::filesystem::create_directory("dir");
  EXPECT_EQ(read_list_window_state("dir"), ListWindowState{});  // not a regular file
  // The first line is valid and would read as open, so getting the defaults shows that the size
  // alone, 5008 bytes, rules the file out.
  write_file("big", "open=1\r\n" + std::string(5000, ' '));
  EXPECT_EQ(read_list_window_state("big"), ListWindowState{});  // no file of ours
}

}  // namespace
}  // namespace meridan
