// The replay script language: what parses, what each command carries, what is refused.
#include "app/replay_script.h"

#include <gtest/gtest.h>

#include "platform/key_names.h"

namespace meridan {
namespace {

TEST(ReplayScript, CommandsCarryTheirArguments) {
  const Script s = parse_script(
      "# comment\n\nclock 21:10:07\nstart\nmove -5 479\npress right\nrelease left\n"
      "click left 73 340\ntype  two  spaces \ntype \npass\npass 12\nexpect-serial\n"
      "expect-serial F00113000\nexpect-pixel 639 479 15\nexpect-text 19 24 Freq: 1130.00 KHz  \n"
      "snap out.png\r\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 15u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].op, ScriptOp::clock);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].a * 10000 + c[0].b * 100 + c[0].c, 211007);
  EXPECT_EQ(c[2].a, -5);
  EXPECT_EQ(c[2].b, 479);
  EXPECT_EQ(c[3].button, 1);
  EXPECT_EQ(c[5].op, ScriptOp::click);
  EXPECT_EQ(c[6].text, " two  spaces ");  // the rest of the line after the single space
  EXPECT_EQ(c[7].text, "");
  EXPECT_EQ(c[8].a, 1);
  EXPECT_EQ(c[9].a, 12);
  EXPECT_EQ(c[10].text, "");
  EXPECT_EQ(c[11].text, "F00113000");
  EXPECT_EQ(c[13].text, "Freq: 1130.00 KHz  ");
  EXPECT_EQ(c[14].text, "out.png");
}

TEST(ReplayScript, DateCarriesTheDay) {
  const Script s = parse_script("date 2024-02-29\ndate 2026-12-24\n");
  ASSERT_FALSE(s.error) << s.error->message;
  // The count is asserted first because the checks below index both commands.
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].op, ScriptOp::date);
  // Folding the three fields into one number checks them together: 2024 * 10000 + 2 * 100 + 29 is
  // 20240229. That day exists only because 2024 is a leap year; the same day in 2026 is among the
  // refused lines below.
  EXPECT_EQ(s.commands[0].a * 10000 + s.commands[0].b * 100 + s.commands[0].c, 20240229);
  EXPECT_EQ(s.commands[1].a * 10000 + s.commands[1].b * 100 + s.commands[1].c, 20261224);
}

TEST(ReplayScript, EscapeCarriesWhatIsTypedBeforeIt) {
  const Script s = parse_script("escape\nescape 7100\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].op, ScriptOp::escape);
  // Without an argument escape is still valid and carries an empty text, unlike a bare type, which
  // is refused.
  EXPECT_EQ(s.commands[0].text, "");
  EXPECT_EQ(s.commands[1].text, "7100");
}

// Every key name there is, a printable character (the space too), and the row searches.
TEST(ReplayScript, KeysAndRowSearches) {
  // In the line with key and two spaces, the first space separates and the second is the key
  // itself.
  const Script s = parse_script(
      "key F1\nkey F10\nkey F12\nkey Escape\nkey Enter\nkey Tab\nkey Shift+Tab\nkey Up\n"
      "key Down\nkey PageUp\nkey PageDown\nkey Home\nkey End\nkey Backspace\nkey x\nkey  \n"
      "key ~\nexpect-find Receiver setup\nexpect-no  two spaces\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 19u);
  // These stand in the order of the script's first 14 lines, so index i means the same key in both
  // lists. The printable characters follow from index 14.
  const Key keys[] = {Key::f1,        Key::f10,       Key::f12, Key::escape,   Key::enter,
                      Key::tab,       Key::shift_tab, Key::up,  Key::down,     Key::page_up,
                      Key::page_down, Key::home,      Key::end, Key::backspace};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(s.commands[i].op, ScriptOp::key);
    EXPECT_EQ(s.commands[i].key.key, keys[i]) << i;
  }
  EXPECT_EQ(s.commands[14].key.key, Key::character);
  EXPECT_EQ(s.commands[14].key.ch, 'x');
  EXPECT_EQ(s.commands[15].key.ch, ' ');
  EXPECT_EQ(s.commands[16].key.ch, '~');
  EXPECT_EQ(s.commands[17].op, ScriptOp::expect_find);
  EXPECT_EQ(s.commands[17].text, "Receiver setup");
  EXPECT_EQ(s.commands[18].op, ScriptOp::expect_no);
  // Only one space is taken as the separator, so the second one belongs to the text searched for.
  EXPECT_EQ(s.commands[18].text, " two spaces");
}

// The window lines, and a key's name back from the key (the station list reads keys by name).
TEST(ReplayScript, WindowsAndKeyNames) {
  const Script s = parse_script("window list\nwindow main\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].op, ScriptOp::window);
  // The window is carried as a number in a: 1 for list, 0 for main.
  EXPECT_EQ(s.commands[0].a, 1);
  EXPECT_EQ(s.commands[1].a, 0);
  // Each name goes to a key and back and must return unchanged, so the spelling, capitals
  // included, has to agree in both directions. The last two are plain characters, which are their
  // own names.
  for (const char* name : {"F2", "Shift+Tab", "PageDown", "Backspace", "x", " "}) {
    const std::optional<KeyPress> key = parse_key_name(name);
    // The key is dereferenced on the next line, so an unknown name has to stop the test here.
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key_name(*key), name);
  }
}

TEST(ReplayScript, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* message_part;
  };
  // Each script opens with a valid pass, which puts the bad line second and shows that the
  // reported number is counted and not fixed at 1. Several cases lie just beyond a limit: x 640
  // where 639 is accepted, colour 16 where 15 is, hour 24. Others differ only in spacing or case,
  // such as two spaces between numbers, type without its space, or shift+tab in small letters.
  const Case cases[] = {
      {"pass\nfrobnicate\n", "unknown command"},
      {"pass\nclock 24:00:00\n", "malformed"},
      {"pass\nclock 1:00:00\n", "malformed"},
      {"pass\nmove 10\n", "malformed"},
      {"pass\nmove 10 20 30\n", "malformed"},
      {"pass\nmove 10  20\n", "malformed"},
      {"pass\npress middle\n", "malformed"},
      {"pass\npass -1\n", "malformed"},
      {"pass\npass x\n", "malformed"},
      {"pass\nexpect-pixel 640 0 1\n", "malformed"},
      {"pass\nexpect-pixel 0 0 16\n", "malformed"},
      {"pass\nexpect-text 31 1 x\n", "malformed"},
      {"pass\nsnap\n", "malformed"},
      {"pass\nstart now\n", "malformed"},
      {"pass\ntype\n", "malformed"},
      {"pass\nkey\n", "malformed"},
      {"pass\nkey F13\n", "malformed"},
      {"pass\nkey ab\n", "malformed"},
      {"pass\nkey shift+tab\n", "malformed"},
      {"pass\nexpect-find\n", "malformed"},
      {"pass\nexpect-no\n", "malformed"},
      {"pass\ndate 2026-02-29\n", "malformed"},
      {"pass\ndate 2026-13-01\n", "malformed"},
      {"pass\ndate 26-01-01\n", "malformed"},
      {"pass\ndate 2026-01-01 x\n", "malformed"},
      {"pass\nwindow\n", "malformed"},
      {"pass\nwindow setup\n", "malformed"},
      {"pass\nwindow list x\n", "malformed"},
  };
  for (const Case& c : cases) {
    const Script s = parse_script(c.text);
    // A script that parses has no error to look into, so the test stops here before the error is
    // dereferenced.
    ASSERT_TRUE(s.error) << c.text;
    EXPECT_EQ(s.error->line, 2) << c.text;
    // Only a part of the message is compared, so its remaining wording may change without breaking
    // the test.
    EXPECT_NE(s.error->message.find(c.message_part), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace meridan
