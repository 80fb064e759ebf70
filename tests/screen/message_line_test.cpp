// The message line keeps to its 74 cells: a long message is shortened (its whole text to the
// error stream), nothing of the frame or the title is ever painted, a shorter message leaves
// nothing of a longer one behind, and each tone keeps its clearing and colours.
#include "screen/message_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "screen/layout.h"
#include "screen/text_fit.h"

namespace meridan {
namespace {

// The field: text row 29, columns 3-76.
constexpr int kFieldLeft = 16;
constexpr int kFieldRight = 607;
constexpr int kFieldTop = 448;
constexpr int kFieldBottom = 463;

bool in_field(int x, int y) {
  return x >= kFieldLeft && x <= kFieldRight && y >= kFieldTop && y <= kFieldBottom;
}

// Every pixel of the screen outside the message field.
std::vector<int> outside_field(const Surface& s) {
  std::vector<int> out;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (!in_field(x, y)) out.push_back(s.pixel(x, y));
    }
  }
  return out;
}

std::string line_cells(const Surface& s) {
  std::string out;
  for (int column = 1; column <= kTextColumns; ++column) out += s.text_cell(kMessageRow, column);
  return out;
}

constexpr std::string_view kLost =
    "Receiver lost: NET rigctl (model 2) on 127.0.0.1:4532. Trying again every second.";

TEST(MessageLine, ALongMessageIsShortenedInsideTheFieldAndWhollyOnTheErrorStream) {
  constexpr struct {
    MessageTone tone;
    int colour;
  } kTones[] = {
      {MessageTone::in_force, 14}, {MessageTone::failure, 4}, {MessageTone::failure_over, 4},
      {MessageTone::success, 10},  {MessageTone::notice, 12},
  };
  for (const auto& t : kTones) {
    Surface s;
    draw_outer_frame(s, kOuterFrameColour);
    draw_panel_frame(s);
    s.set_text_colour(14);
    const std::vector<int> frame = outside_field(s);
    std::ostringstream err;
    MessageLine line(s, &err);
    line.show({std::string(kLost), t.tone});
    const std::string shown =
        "  Receiver lost: NET rigctl (model 2) on 127.0.0.1:4532. Trying again...";
    EXPECT_EQ(line_cells(s), shown + std::string(80 - shown.size(), ' '));
    EXPECT_EQ(err.str(), std::string(kLost) + "\n");
    EXPECT_EQ(outside_field(s), frame) << "frame or title painted, tone " << t.colour;
    bool coloured = false;
    for (int y = kFieldTop; y <= kFieldBottom; ++y) {
      for (int x = kFieldLeft; x <= kFieldRight; ++x) {
        const int c = s.pixel(x, y);
        ASSERT_TRUE(c == 0 || c == t.colour) << x << "," << y << " is " << c;
        coloured = coloured || c == t.colour;
      }
    }
    EXPECT_TRUE(coloured);
    // Red stays in force after the message written over the line; every other tone leaves the
    // colour as it found it.
    EXPECT_EQ(s.text_colour(), t.tone == MessageTone::failure_over ? 4 : 14);

    // A shorter message after it: nothing of the longer one is left, nothing goes to the
    // error stream (written over without clearing, the rest of the old one stays, as it must).
    err.str("");
    line.show({"Saved meridan/dband3.mrd.", MessageTone::success});
    EXPECT_EQ(line_cells(s), "  Saved meridan/dband3.mrd." + std::string(53, ' '));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(outside_field(s), frame);
  }
}

TEST(MessageLine, TheSpecifiedShowMessageNeverWritesPastTheField) {
  Surface s;
  draw_outer_frame(s, kOuterFrameColour);
  draw_panel_frame(s);
  const std::vector<int> frame = outside_field(s);
  s.set_text_colour(14);
  show_message(s, std::string(100, 'X'));
  EXPECT_EQ(line_cells(s), "  " + std::string(74, 'X') + "    ");
  EXPECT_EQ(outside_field(s), frame);
}

TEST(TextFit, CutsAtAWordAndShortensWithAMark) {
  constexpr struct {
    std::string_view text;
    std::size_t cells;
    std::string_view cut;
    std::string_view short_form;
  } kCases[] = {
      {"RSI: Radio Slovakia Int., S, 0100-0127", 38, "RSI: Radio Slovakia Int., S, 0100-0127",
       "RSI: Radio Slovakia Int., S, 0100-0127"},
      {"RSI: Radio Slovakia Int., S, 0100-0127", 32, "RSI: Radio Slovakia Int., S",
       "RSI: Radio Slovakia Int., S..."},
      {"RSI: Radio Slovakia Int., S, 0100-0127", 20, "RSI: Radio Slovakia", "RSI: Radio..."},
      {"5975 BBC  5980 CRI", 17, "5975 BBC  5980", "5975 BBC  5980..."},
      {"5975 BBC  5980 CRI", 9, "5975 BBC", "5975..."},
      {"abcdefghij", 4, "abcd", "a..."},
      {"See a_long_file_name_that_goes_on.", 30, "See", "See a_long_file_name_that_g..."},
      {"abc def", 3, "abc", "abc"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(cut_at_word(c.text, c.cells), c.cut) << c.text << " in " << c.cells;
    EXPECT_EQ(shortened(c.text, c.cells), c.short_form) << c.text << " in " << c.cells;
    EXPECT_LE(shortened(c.text, c.cells).size(), c.cells);
  }
}

}  // namespace
}  // namespace meridan
