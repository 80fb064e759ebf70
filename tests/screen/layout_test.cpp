// The text-cell lines: Freq and Time fields, the message line and prompts.
#include "screen/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridan {
namespace {

// Draws fields, messages and prompts on a Surface and reads the text cells back as strings, so
// padding and leftovers count as much as the words. Prompts run through a fake keyboard that
// shares the test's Surface: it echoes its answer, then records the message line while the prompt
// is still open. prompt_input ties show, serve and close together in that order, and the tests
// compare the recorded line, the reply and the cleared row.
std::string cells(const Surface& s, int row, int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += s.text_cell(row, c);
  return text;
}

// Answers every prompt with a fixed line, typed one character at a time.
class FakeKeyboard : public Keyboard {
 public:
  FakeKeyboard(Surface& surface, std::string answer)
      : surface_(surface), answer_(std::move(answer)) {}
  // Each echo carries the whole text so far ("1", "12", "123"), not just the newest character. The
  // row must be read here, after the last echo, because closing the prompt blanks it. The full
  // answer goes into line, so any shortening of the reply happens in the prompt functions.
  LineEnd take_keys(std::string_view prompt, std::string& line,
                    const std::function<void(std::string_view)>& echo) override {
    prompts.emplace_back(prompt);
    for (std::size_t n = 1; n <= answer_.size(); ++n) echo(std::string_view(answer_).substr(0, n));
    shown_while_typing = cells(surface_, kMessageRow, 1, kTextColumns);
    line = answer_;
    return LineEnd::entered;
  }
  std::vector<std::string> prompts;
  std::string shown_while_typing;

 private:
  // Held by reference, so the Surface must outlive the keyboard; the tests declare it first.
  Surface& surface_;
  std::string answer_;
};

// Opens the prompt, lets the keyboard answer it and closes it, as the pass does.
LineEnd prompt_input(Surface& s, Keyboard& keyboard, std::string_view prompt, std::string& reply) {
  PromptLine line = show_prompt(s, prompt);
  const LineEnd end = serve_prompt(s, keyboard, line);
  reply = close_prompt(s, line);
  return end;
}

TEST(FreqField, FormatsKilohertzUpTo1600AndMegahertzAbove) {
  struct Case {
    double khz;
    const char* text;
  };
  // 1600 itself still counts as kilohertz. Kilohertz texts have two decimals and end in two
  // spaces, megahertz texts five decimals and one space, so 1130.00 KHz and 14.23050 MHz both fill
  // 19 cells and one covers the other.
  const Case cases[] = {
      {1130, "Freq: 1130.00 KHz  "}, {14230.5, "Freq: 14.23050 MHz "},
      {1600, "Freq: 1600.00 KHz  "}, {1600.01, "Freq: 1.60001 MHz "},
      {100, "Freq: 100.00 KHz  "},
  };
  for (const Case& c : cases) EXPECT_EQ(freq_field_text(c.khz), c.text) << c.khz;
}

TEST(FreqField, WritesAtRow19Column24InTheTextColourInForce) {
  Surface s;
  s.set_text_colour(14);
  show_freq_field(s, 14230.5);
  s.set_text_colour(12);
  show_freq_field(s, 1130);
  EXPECT_EQ(cells(s, 19, 24, 43), "Freq: 1130.00 KHz   ");
  EXPECT_EQ(s.text_colour(), 12);
  // The F in light red: its cell holds red and black pixels only, some of them red.
  int red = 0;
  // Cells are 8 by 16 pixels and count from 1: column 24 starts at 23 * 8 = 184, row 19 at 18 * 16
  // = 288.
  for (int y = 288; y < 304; ++y) {
    for (int x = 184; x < 192; ++x) {
      red += s.pixel(x, y) == 12;
      EXPECT_TRUE(s.pixel(x, y) == 12 || s.pixel(x, y) == 0);
    }
  }
  EXPECT_GT(red, 0);
}

TEST(TimeField, IsAlwaysYellow) {
  Surface s;
  s.set_text_colour(4);
  show_message(s, "Could not update x.");
  show_time_field(s, "07:45:12");
  EXPECT_EQ(s.text_colour(), 14);
  EXPECT_EQ(cells(s, 19, 44, 57), "Time: 07:45:12");
}

TEST(MessageLine, SecondMessageFullyReplacesTheFirst) {
  Surface s;
  s.set_text_colour(14);
  show_message(s, std::string(74, 'X'));
  EXPECT_EQ(cells(s, kMessageRow, 3, 76), std::string(74, 'X'));
  show_message(s, "Hi");
  EXPECT_EQ(cells(s, kMessageRow, 1, 80), "  Hi" + std::string(76, ' '));
  // The erased cells are black through and through.
  for (int y = 448; y < 464; ++y) {
    // "Hi" takes columns 3 and 4, so the erased part starts at x = 4 * 8 = 32.
    for (int x = 32; x < 616; ++x) ASSERT_EQ(s.pixel(x, y), 0) << x << "," << y;
  }
}

TEST(Prompt, KeepsTheFirstSixCharactersAndClearsTheLine) {
  Surface s;
  s.set_text_colour(14);
  FakeKeyboard keyboard(s, "12345.6");
  std::string reply = "old";
  EXPECT_EQ(prompt_input(s, keyboard, "Freq", reply), LineEnd::entered);
  EXPECT_EQ(reply, "12345.");
  EXPECT_EQ(keyboard.prompts, std::vector<std::string>{"Freq"});
  EXPECT_EQ(keyboard.shown_while_typing, "  Freq> 12345.6" + std::string(65, ' '));
  EXPECT_EQ(cells(s, kMessageRow, 1, 80), std::string(80, ' '));
}

TEST(Prompt, EmptyAnswerGivesEmptyReply) {
  Surface s;
  FakeKeyboard keyboard(s, "");
  std::string reply = "old";
  prompt_input(s, keyboard, "Name", reply);
  EXPECT_EQ(reply, "");
}

TEST(Prompt, LongEchoStaysInsideTheClearedLine) {
  Surface s;
  s.set_text_colour(14);
  FakeKeyboard keyboard(s, std::string(100, 'w'));
  std::string reply;
  prompt_input(s, keyboard, "Label", reply);
  EXPECT_EQ(reply, "wwwwww");
  // Offset 76 is column 77, the first cell past the field.
  EXPECT_EQ(keyboard.shown_while_typing.substr(76), "    ");
  EXPECT_EQ(cells(s, kMessageRow, 1, 80), std::string(80, ' '));
  EXPECT_EQ(cells(s, kMessageRow + 1, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace meridan
