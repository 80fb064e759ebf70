// Tuning: column and fine-tune commands, typed entries, and the two steps of a pass.
#include "dial/tuning.h"

#include <gtest/gtest.h>

#include <string>

#include "dial/range_bar.h"
#include "dial/zoom.h"
#include "screen/layout.h"
#include "screen/message_line.h"
#include "screen/text.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::count_colour;
using testing::same_pixels;

// A real Link over a recording serial device, with the chart showing a range.
struct Tuning : ::testing::Test {
  testing::RecordingSerial serial;
  Surface surface;
  MessageLine messages{surface};
  Link link{serial, messages};
  Chart chart;
  TuningState tuning;
  LabelList labels;
  PointerStatus previous;

  void SetUp() override { draw_range_bar(chart, surface, 1); }

  void show_forty_nine_metres() { ASSERT_EQ(zoom_index(chart, surface, labels, 21), 1); }

  // One pass's two steps with the given sample; returns the bytes sent.
  std::string pass(std::uint16_t buttons, int x, int y, bool initial = false) {
    const PointerStatus sample{buttons, x, y};
    dial_tuning_step(chart, tuning, link, surface, sample, previous, PassContext{initial});
    fine_tuning_step(tuning, link, surface, sample, previous, PassContext{initial});
    previous = sample;
    return serial.take();
  }

  std::string row_text(int row, int column, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text += surface.text_cell(row, column + static_cast<int>(i));
    return text;
  }
};

TEST_F(Tuning, ColumnCommandsOnTheBarAndTheDial) {
  struct Case {
    bool dial;
    int x;
    const char* command;
    double khz;
  };
  const Case cases[] = {
      {false, 10, "F00010000", 100},  {false, 630, "F00630000", 6300},
      {false, 11, "F00011000", 110},  {true, 300, "F00600500", 6005},
      {true, 245, "F00595000", 5950}, {true, 395, "F00610000", 6100},
  };
  for (const Case& c : cases) {
    if (c.dial) show_forty_nine_metres();
    EXPECT_EQ(column_frequency_command(chart.view, tuning, c.x), c.command);
    EXPECT_EQ(tuning.dial_khz, c.khz);
  }
}

TEST_F(Tuning, SurfaceBoundsOfBarAndDial) {
  struct Case {
    int x, y;
    bool inside;
  };
  const Case bar[] = {{10, 36, true},   {630, 178, true}, {10, 35, false},
                      {10, 179, false}, {9, 100, false},  {631, 100, false}};
  for (const Case& c : bar) EXPECT_EQ(on_tuning_surface(chart.view, c.x, c.y), c.inside);
  show_forty_nine_metres();
  const Case dial[] = {{245, 36, true}, {395, 178, true}, {244, 100, false}, {396, 100, false}};
  for (const Case& c : dial) EXPECT_EQ(on_tuning_surface(chart.view, c.x, c.y), c.inside);
  EXPECT_FALSE(on_tuning_surface(DialView{}, 0, 0));  // nothing drawn yet: empty surface
}

TEST_F(Tuning, PressTunesOnceDragEveryMoveReleaseNothing) {
  EXPECT_EQ(pass(0, 100, 100), "");           // moving without the button
  EXPECT_EQ(pass(1, 100, 100), "F00100000");  // press
  EXPECT_EQ(pass(1, 100, 100), "");           // held still
  EXPECT_EQ(pass(1, 101, 100), "F00101000");  // dragged
  EXPECT_EQ(pass(1, 101, 120), "F00101000");  // dragged up/down: same column, sent again
  EXPECT_EQ(pass(0, 101, 120), "");           // released
  EXPECT_EQ(pass(1, 200, 35), "");            // pressed off the surface
  EXPECT_EQ(pass(1, 200, 36), "F00200000");   // dragged onto it
  EXPECT_EQ(tuning.dial_khz, 2000.0);
  EXPECT_EQ(tuning.current_khz, 2000.0);
  EXPECT_EQ(link.memory().f, "F00200000");
  EXPECT_EQ(chart.cursor.dial_cursor_x, 200);
  EXPECT_EQ(surface.pixel(200, 15), 14);
  EXPECT_EQ(surface.text_colour(), 14);
  EXPECT_EQ(row_text(19, 24, 17), freq_field_text(2000.0).substr(0, 17));
}

TEST_F(Tuning, FirstPassSendsSlotFAndMovesTheCursorToThePointer) {
  EXPECT_EQ(pass(0, 50, 230, true), "F00113000");
  EXPECT_EQ(tuning.dial_khz, 1130.0);
  EXPECT_EQ(tuning.current_khz, 1130.0);
  EXPECT_EQ(row_text(19, 24, 17), "Freq: 1130.00 KHz");
  EXPECT_EQ(chart.cursor.dial_cursor_x, 50);
  // The fine-tuning step ran too: the offset box is framed and the text colour is green.
  EXPECT_EQ(surface.pixel(430, 184), 6);
  EXPECT_EQ(surface.text_colour(), 2);
}

TEST_F(Tuning, TypedFrequencyIsSentByTheNextPass) {
  pass(0, 300, 300);
  set_typed_frequency(tuning, link.memory(), surface, "14230");
  EXPECT_TRUE(tuning.pending);
  EXPECT_EQ(link.memory().f, "F01423000");
  EXPECT_EQ(serial.take(), "");
  EXPECT_EQ(pass(0, 300, 300), "F01423000");  // the pointer did not even move
  EXPECT_FALSE(tuning.pending);
  EXPECT_EQ(tuning.dial_khz, 14230.0);
  EXPECT_EQ(chart.cursor.dial_cursor_x, 300);  // the pointer's column, not the frequency's
  EXPECT_EQ(pass(0, 300, 300), "");
}

TEST_F(Tuning, TypedEntries) {
  struct Case {
    const char* text;
    bool accepted;
    const char* command;
  };
  const Case cases[] = {
      {"90", true, "F00009000"},
      {"33999", true, "F03399900"},
      {"14230", true, "F01423000"},
      {" 7100", true, "F00710000"},
      {"+1000", true, "F00100000"},
      {"5.95e3", true, "F00595000"},
      {"1000kHz", true, "F00100000"},
      {"90.555", true, "F00009056"},
      {"89.99", false, ""},
      {"34000", false, ""},
      {"33999.01", false, ""},
      {"abc", false, ""},
      {"", false, ""},
      {"-", false, ""},
      {"nan", false, ""},
      {"inf", false, ""},
      {"1e400", false, ""},
      {"-1000", false, ""},
  };
  for (const Case& c : cases) {
    TuningState t;
    t.dial_khz = t.current_khz = 1130.0;
    CommandMemory memory;
    surface.set_text_colour(15);
    show_message(surface, "");
    set_typed_frequency(t, memory, surface, c.text);
    EXPECT_EQ(t.pending, c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(memory.f, c.command) << c.text;
      EXPECT_EQ(t.dial_khz, t.current_khz);
      EXPECT_EQ(row_text(29, 3, 23), std::string(23, ' '));
    } else {
      EXPECT_EQ(memory.f, "F00113000") << c.text;
      EXPECT_EQ(t.dial_khz, 1130.0);
      EXPECT_EQ(t.current_khz, 1130.0);
      EXPECT_EQ(row_text(29, 3, 23), "Frequency Out of Range.") << c.text;
      EXPECT_EQ(surface.text_colour(), 12);
    }
  }
}

TEST_F(Tuning, ATextWithoutANumberIsRefusedNotRetuned) {
  set_typed_frequency(tuning, link.memory(), surface, "7100");
  pass(0, 0, 0);
  set_typed_frequency(tuning, link.memory(), surface, "abc");
  EXPECT_FALSE(tuning.pending);
  EXPECT_EQ(tuning.typed_khz, 7100.0);
  EXPECT_EQ(pass(0, 0, 0), "");
  set_typed_frequency(tuning, link.memory(), surface, "34000");
  EXPECT_EQ(tuning.typed_khz, 34000.0);  // the refused number is kept
  EXPECT_EQ(link.memory().f, "F00710000");
}

TEST_F(Tuning, FineTuneFromFortyNineMetres) {
  show_forty_nine_metres();
  pass(1, 245, 100);  // tunes 5950 kHz on the dial
  pass(0, 245, 100);
  ASSERT_EQ(tuning.dial_khz, 5950.0);
  draw_fine_tune(tuning, surface, 320, Full::yes);

  EXPECT_EQ(pass(1, 223, 214), "F00594903");
  EXPECT_NEAR(tuning.fine_offset_khz, -0.97, 1e-9);
  EXPECT_NEAR(tuning.current_khz, 5949.03, 1e-9);
  EXPECT_EQ(tuning.dial_khz, 5950.0);
  EXPECT_EQ(row_text(19, 24, 18), freq_field_text(tuning.current_khz).substr(0, 18));
  EXPECT_EQ(surface.text_colour(), 14);
  EXPECT_EQ(tuning.fine_cursor_x, 223);
  EXPECT_EQ(count_colour(surface, 14, 223, 185, 223, 202), 18);
  EXPECT_EQ(count_colour(surface, 14, 320, 185, 320, 202), 0);  // old line erased
  // The offset box shows -0.97 in white on black.
  Surface expected = surface;
  expected.set_colour(0);
  expected.fill_rect(431, 185, 479, 223);
  expected.set_colour(15);
  draw_text(expected, Align::centre, "-0.97", 455, 204, Direction::horizontal);
  EXPECT_TRUE(same_pixels(expected, surface, 430, 184, 480, 224));
  EXPECT_GT(count_colour(surface, 15, 431, 185, 479, 223), 0);

  struct Case {
    int x;
    const char* command;
  };
  const Case cases[] = {{221, "F00594901"}, {419, "F00595099"}, {320, "F00595000"}};
  for (const Case& c : cases) EXPECT_EQ(pass(1, c.x, 214), c.command) << c.x;
  // The edges of the caption box are outside it: nothing sent, the colour left alone.
  surface.set_text_colour(9);
  EXPECT_EQ(pass(1, 220, 214), "");
  EXPECT_EQ(pass(1, 420, 214), "");
  EXPECT_EQ(pass(1, 300, 204), "");
  EXPECT_EQ(pass(1, 300, 224), "");
  EXPECT_EQ(surface.text_colour(), 9);
  // A change over the box without the button: green, offset box framed, nothing sent.
  EXPECT_EQ(pass(0, 300, 214), "");
  EXPECT_EQ(surface.text_colour(), 2);
}

TEST_F(Tuning, SuccessiveFineColumnsAreExactlyOneApart) {
  // 99.975 lies half-way between two 10 Hz steps: rounding base + offset as one number
  // would repeat or skip a step there.
  for (const double base : {5950.0, 99.975, 14230.0, 33999.0, 1130.0}) {
    tuning.dial_khz = base;
    long last = 0;
    for (int x = 221; x <= 419; ++x) {
      const std::string command = pass(1, x, 210);
      ASSERT_EQ(command.size(), 9u);
      const long units = std::stol(command.substr(1));
      if (x > 221) {
        EXPECT_EQ(units - last, 1) << base << " at " << x;
      }
      last = units;
    }
  }
}

TEST_F(Tuning, DialTuningClearsTheOffsetButNotTheStrip) {
  pass(1, 100, 100);
  pass(1, 330, 214);  // fine tune +0.10
  EXPECT_NEAR(tuning.fine_offset_khz, 0.1, 1e-12);
  pass(1, 150, 100);
  EXPECT_EQ(tuning.fine_offset_khz, 0.0);
  EXPECT_EQ(tuning.current_khz, 1500.0);
  EXPECT_EQ(tuning.fine_cursor_x, 330);
}

TEST(FineTuneStrip, FullDrawing) {
  Surface surface;
  TuningState tuning;
  draw_fine_tune(tuning, surface, 320, Full::yes);
  EXPECT_EQ(surface.pixel(220, 184), 14);
  EXPECT_EQ(surface.pixel(420, 224), 14);
  EXPECT_EQ(surface.pixel(230, 190), 6);
  EXPECT_EQ(count_colour(surface, 14, 320, 185, 320, 202), 18);
  EXPECT_EQ(surface.pixel(320, 203), 6);
  EXPECT_GT(count_colour(surface, 14, 221, 205, 419, 223), 0);  // the caption
  EXPECT_EQ(surface.pixel(431, 185), 0);
  EXPECT_GT(count_colour(surface, 15, 431, 185, 479, 223), 0);  // 0.00
  EXPECT_EQ(surface.pixel(430, 184), 0);  // the offset box's frame is the step's to draw
  EXPECT_EQ(surface.colour(), 14);
}

}  // namespace
}  // namespace meridan
