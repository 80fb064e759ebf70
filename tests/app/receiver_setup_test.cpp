// The receiver setup inside the running program: what it leaves alone while open (the panel,
// the screen), what each choice does (a backend swapped in and given the whole state, the
// serial line kept for the next start, a refusal), and a start-up error that opens it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

class RecordingReceiver final : public Receiver {
 public:
  explicit RecordingReceiver(std::vector<std::string>& sent) : sent_(sent) {}
  void send(std::string_view command) override { sent_.emplace_back(command); }
  void commit() override {}
  std::vector<ReceiverReport> take_reports() override { return {}; }
  int wake_fd() const override { return -1; }
  void start() override { sent_.emplace_back("started"); }

 private:
  std::vector<std::string>& sent_;
};

class FakeSource final : public ReceiverSource {
 public:
  std::vector<RigModelEntry> models() override {
    return {{1, "Hamlib", "Dummy"}, {2, "Hamlib", "NET rigctl"}, {3085, "Icom", "IC-R75"}};
  }
  std::vector<std::string> devices() override { return {"/dev/ttyUSB0"}; }
  MadeReceiver connect(const RigChoice& choice) override {
    chosen.push_back(choice);
    if (!refusal.empty()) return {nullptr, refusal};
    return {std::make_unique<RecordingReceiver>(sent), "Connecting to the receiver."};
  }
  bool forget_rig() override {
    ++forgotten;
    return true;
  }
  MadeReceiver monitor() override {
    return {std::make_unique<RecordingReceiver>(sent), "Receiver monitor."};
  }
  std::vector<RigChoice> chosen;
  std::vector<std::string> sent;
  std::string refusal;
  int forgotten = 0;
};

std::string message_line(const Surface& surface) {
  std::string text;
  for (int column = 3; column < 3 + 74; ++column) text += surface.text_cell(29, column);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool shows(const Surface& surface, const std::string& text) {
  for (int row = 1; row <= kTextRows; ++row) {
    std::string cells;
    for (int column = 1; column <= kTextColumns; ++column) cells += surface.text_cell(row, column);
    if (cells.find(text) != std::string::npos) return true;
  }
  return false;
}

class SetupSession {
 public:
  explicit SetupSession(ReceiverSource& source) { app.use_receiver_source(source); }
  void keys(std::initializer_list<KeyPress> pressed) {
    for (const KeyPress& key : pressed) headless.queue_key(key);
    app.pass();
  }
  void text(std::string_view typed) {
    for (char ch : typed) headless.queue_key({Key::character, ch});
    app.pass();
  }
  HeadlessPlatform headless;
  Platform platform = headless.platform();
  std::ostringstream out;
  std::ostringstream err;
  App app{platform, out, err};
};

constexpr KeyPress kF10{Key::f10, 0};
constexpr KeyPress kEnter{Key::enter, 0};
constexpr KeyPress kEscape{Key::escape, 0};
constexpr KeyPress kDown{Key::down, 0};

bool same_screen(const Surface& a, const Surface& b) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (a.text_cell(row, column) != b.text_cell(row, column)) return false;
    }
  }
  return true;
}

using ReceiverSetupTest = testing::ScratchDirectory;

// Two runs side by side, one of them opening the setup while the clock passes a second and
// an hour (the database switch) and presses land on the bar and the panel: once closed its
// screen is the other's, and it sent what the other sent.
TEST_F(ReceiverSetupTest, LeavesTheScreenAsIfNeverOpened) {
  FakeSource source;
  SetupSession opened(source);
  SetupSession never(source);
  for (SetupSession* s : {&opened, &never}) {
    s->headless.set_time({13, 59, 58});
    ASSERT_TRUE(s->app.start());
    s->app.pass();
  }
  opened.keys({kF10});
  ASSERT_TRUE(opened.app.setup_open());
  for (SetupSession* s : {&opened, &never}) {
    s->headless.set_time({13, 59, 59});
    s->app.pass();
    s->headless.set_time({14, 0, 1});
    s->app.pass();
  }
  // Presses while it is open reach nothing: not the bar, not a mode button, not a zoom.
  opened.headless.move(300, 100);
  opened.headless.press_button(0);
  opened.headless.release_button(0);
  opened.headless.move(73, 340);
  opened.headless.press_button(0);
  opened.headless.release_button(0);
  opened.headless.press_button(1);
  opened.headless.release_button(1);
  opened.app.pass();
  never.app.pass();
  EXPECT_EQ(opened.headless.serial_bytes(), never.headless.serial_bytes());
  EXPECT_TRUE(shows(opened.app.shown_surface(), "Receiver setup"));
  EXPECT_FALSE(shows(opened.app.surface(), "Receiver setup"));
  opened.keys({kEscape});
  ASSERT_FALSE(opened.app.setup_open());
  // The pointer where the other run's is, so that both passes see the same.
  opened.headless.move(0, 0);
  never.headless.move(0, 0);
  opened.app.pass();
  never.app.pass();
  EXPECT_TRUE(same_screen(opened.app.shown_surface(), never.app.shown_surface()));
  EXPECT_EQ(opened.headless.serial_bytes(), never.headless.serial_bytes());
  EXPECT_TRUE(source.chosen.empty());
  EXPECT_FALSE(std::filesystem::exists("MERIDAN.RIG"));
}

// A network rig: the backend is swapped in at once, gets the whole state and is started; the
// message line says what happened; the serial line gets nothing more.
TEST_F(ReceiverSetupTest, NetworkRigConnectsAtOnceWithTheWholeState) {
  FakeSource source;
  SetupSession s(source);
  ASSERT_TRUE(s.app.start());
  s.app.pass();
  const std::string serial = s.headless.serial_bytes();
  s.keys({kF10});
  s.text("3");
  EXPECT_TRUE(shows(s.app.shown_surface(), "Host:port: 127.0.0.1:4532_"));
  s.text("localhost:4533");  // the first key replaces nothing: it is added
  s.keys({{Key::backspace, 0}});
  s.keys({kEnter});
  ASSERT_EQ(source.chosen.size(), 1u);
  EXPECT_EQ(source.chosen[0].model, 2);
  EXPECT_EQ(source.chosen[0].file, "127.0.0.1:4532localhost:453");
  EXPECT_FALSE(s.app.setup_open());
  EXPECT_EQ(source.sent,
            (std::vector<std::string>{"H1", "A0", "B0", "D4", "F00113000", "G0", "I0", "started"}));
  EXPECT_EQ(message_line(s.app.surface()), "Connecting to the receiver.");
  s.app.pass();
  EXPECT_EQ(s.headless.serial_bytes(), serial);
}

// The model search narrows the list by maker or model; the device and speed follow.
TEST_F(ReceiverSetupTest, RigModelDeviceAndSpeed) {
  FakeSource source;
  SetupSession s(source);
  ASSERT_TRUE(s.app.start());
  s.app.pass();
  s.keys({kF10});
  s.text("2");
  EXPECT_TRUE(shows(s.app.shown_surface(), "3 of 3 models"));
  s.text("ic-r");
  EXPECT_TRUE(shows(s.app.shown_surface(), "1 of 3 models"));
  EXPECT_TRUE(shows(s.app.shown_surface(),
                    "> "
                    "  3085  Icom IC-R75"));
  s.keys({kEnter});
  EXPECT_TRUE(shows(s.app.shown_surface(), "> /dev/ttyUSB0"));
  s.keys({kEnter});
  EXPECT_TRUE(shows(s.app.shown_surface(), "> The model's own speed"));
  s.keys({kDown, kDown, kDown, kDown, kEnter});  // 9600 baud
  ASSERT_EQ(source.chosen.size(), 1u);
  EXPECT_EQ(source.chosen[0].model, 3085);
  EXPECT_EQ(source.chosen[0].file, "/dev/ttyUSB0");
  EXPECT_EQ(source.chosen[0].speed, "9600");
}

// A device the user may not open: the setup stays, saying why; Escape then changes nothing.
TEST_F(ReceiverSetupTest, RefusedChoiceKeepsTheSetupOpen) {
  FakeSource source;
  source.refusal = "You may not use /dev/ttyUSB0: it belongs to the group dialout.";
  SetupSession s(source);
  ASSERT_TRUE(s.app.start());
  s.app.pass();
  s.keys({kF10});
  s.text("2");
  s.text("dummy");
  s.keys({kEnter, kEnter, kEnter});
  EXPECT_TRUE(s.app.setup_open());
  EXPECT_TRUE(shows(s.app.shown_surface(), "belongs to the group dialout"));
  s.keys({kEscape});
  EXPECT_FALSE(s.app.setup_open());
  EXPECT_TRUE(source.sent.empty());
}

// The serial line is kept in MERIDAN.INI for the next start, and the message says so.
TEST_F(ReceiverSetupTest, SerialLineIsKeptForTheNextStart) {
  FakeSource source;
  SetupSession s(source);
  ASSERT_TRUE(s.app.start());
  s.app.pass();
  s.keys({kF10});
  s.keys({kEnter, kDown, kEnter, kDown, kDown, kDown, kEnter});
  EXPECT_FALSE(s.app.setup_open());
  const std::string ini = testing::read_file("MERIDAN.INI");
  EXPECT_EQ(ini.substr(0, ini.find("datapath")), "port=COM2\nbaud=9600\n");
  EXPECT_EQ(source.forgotten, 1);  // a remembered rig would keep the line from being used
  EXPECT_EQ(message_line(s.app.surface()),
            "COM2 at 9600 baud is kept in MERIDAN.INI and used from the next start.");
}

// From the menu a port that cannot be used opens the setup with the reason instead of ending;
// otherwise the run ends with status 1 and the reason on standard output.
TEST_F(ReceiverSetupTest, PortErrorOpensTheSetupOnlyWhenAsked) {
  testing::write_file("MERIDAN.INI", "port=COM9\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n");
  FakeSource source;
  {
    SetupSession s(source);
    s.app.set_up_receiver_on_port_error();
    ASSERT_TRUE(s.app.start());
    s.app.pass();
    EXPECT_TRUE(s.app.setup_open());
    EXPECT_TRUE(shows(s.app.shown_surface(), "COM9 is an invalid port name."));
    EXPECT_EQ(s.out.str(), "");
    s.keys({kEscape});
    s.app.pass();
    EXPECT_FALSE(s.app.ended());
    EXPECT_EQ(s.headless.serial_bytes(), "");
  }
  SetupSession plain(source);
  EXPECT_FALSE(plain.app.start());
  EXPECT_EQ(plain.app.exit_status(), 1);
  EXPECT_NE(plain.out.str().find("COM9 is an invalid port name."), std::string::npos);
}

// From the menu, a remembered rig that cannot be reached at start-up opens the setup with the
// rig's own words; one that answered first is only reported when lost later.
class UnreachableReceiver final : public Receiver {
 public:
  explicit UnreachableReceiver(bool answers) : answers_(answers) {}
  void send(std::string_view) override {}
  void commit() override {}
  std::vector<ReceiverReport> take_reports() override {
    if (said_) return {};
    said_ = true;
    ReceiverReport r;
    r.text = answers_ ? "Receiver connected: X." : "Receiver not connected: X (no answer).";
    r.unreachable = !answers_;
    r.reached = answers_;
    return {r};
  }
  int wake_fd() const override { return -1; }

 private:
  bool answers_;
  bool said_ = false;
};

TEST_F(ReceiverSetupTest, UnreachableStartRigOpensTheSetupFromTheMenu) {
  for (const bool answers : {false, true}) {
    FakeSource source;
    SetupSession s(source);
    s.app.set_up_receiver_on_port_error();
    s.app.use_receiver(std::make_unique<UnreachableReceiver>(answers));
    ASSERT_TRUE(s.app.start());
    s.app.pass();
    EXPECT_EQ(s.app.setup_open(), !answers);
    if (!answers) {
      EXPECT_TRUE(shows(s.app.shown_surface(), "Receiver not connected: X (no answer)."));
    }
  }
}

// The monitor takes the place of the serial line.
TEST_F(ReceiverSetupTest, MonitorChoice) {
  FakeSource source;
  SetupSession s(source);
  ASSERT_TRUE(s.app.start());
  s.app.pass();
  s.keys({kF10});
  s.text("4");
  EXPECT_FALSE(s.app.setup_open());
  EXPECT_EQ(source.sent.front(), "H1");
  EXPECT_EQ(message_line(s.app.surface()), "Receiver monitor.");
}

}  // namespace
}  // namespace meridan
