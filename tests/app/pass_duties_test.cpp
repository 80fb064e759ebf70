// The real application with the network port's requests: sets during an open prompt, sets in
// the order a client sends them, refusals that only count for themselves, and background
// duties served on every pass.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/rig_adapter.h"
#include "platform/headless.h"
#include "rigctl/rigctl_protocol.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

// A keyboard a test types into: nothing has come until `line` is finished.
class HeldKeyboard final : public Keyboard {
 public:
  LineEnd take_keys(std::string_view, std::string& typed,
                    const std::function<void(std::string_view)>& echo) override {
    if (end == LineEnd::waiting) return end;
    typed = line;
    echo(typed);
    return end;
  }
  std::string line;
  LineEnd end = LineEnd::waiting;
};

// Counts the frames shown; the headless display does the rest.
class CountingDisplay final : public Display {
 public:
  explicit CountingDisplay(Display& inner) : inner_(inner) {}
  bool open() override { return inner_.open(); }
  void present(const Surface& surface) override {
    ++frames;
    inner_.present(surface);
  }
  void close() override { inner_.close(); }
  int frames = 0;

 private:
  Display& inner_;
};

// A flood from the network: many requests, most of them refused, in one pass.
struct FloodDuty final : BackgroundDuty {
  explicit FloodDuty(App& app) : app(app) {}
  void serve() override {
    for (int i = 0; i < 100; ++i) app.request_frequency(i % 10 == 0 ? 7000.0 + i : 1.0);
  }
  App& app;
};

struct CountingDuty final : BackgroundDuty {
  void serve() override { ++served; }
  int served = 0;
};

// Records how it was served.
struct RecordingDuty final : BackgroundDuty {
  void serve() override { ++served; }
  void serve_readable(std::span<const int> fds) override {
    readable.assign(fds.begin(), fds.end());
  }
  int served = 0;
  std::vector<int> readable;
};

std::string message_line(const App& app) {
  std::string text;
  for (int column = 3; column < 40; ++column) text += app.surface().text_cell(29, column);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string row_text(const App& app, int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text += app.surface().text_cell(row, column);
  return text;
}

constexpr const char* kStartUp = "H1A0B0D4F00113000G0I0D5F00113000G0A0H1A0B0D5F00113000G0I0D4B0";

class AppWithPort : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    headless.set_time({14, 0, 0});
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.pass());
    ASSERT_EQ(take_sent(), kStartUp);
  }
  std::string take_sent() {
    std::string sent = headless.serial_bytes().substr(seen);
    seen = headless.serial_bytes().size();
    return sent;
  }
  void click(int x, int y) {
    headless.move(x, y);
    headless.press_button(0);
    headless.release_button(0);
  }

  HeadlessPlatform headless;
  HeldKeyboard keyboard;
  CountingDisplay display{headless};
  Platform platform{display, headless, keyboard, headless, headless};
  std::ostringstream out;
  App app{platform, out, out};
  AppRigControl rig{app};
  std::size_t seen = 0;
};

TEST_F(AppWithPort, SetsOfOneLineReachTheLineInTheClientsOrder) {
  RigctlReply reply = answer_rigctl_line("F 7100000 M USB 0 F 7200000 M PKTLSB -1 fm", rig);
  EXPECT_EQ(reply.text, "RPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\n7200000\nLSB\n0\n");
  EXPECT_EQ(take_sent(), "F00710000D2F00720000D3");
}

TEST_F(AppWithPort, ARefusedFrequencyIsRefusedThoughAnEarlierOneIsStillWaiting) {
  // Set Freq 7100: slot F waits for the next pass.
  keyboard.line = "7100";
  keyboard.end = LineEnd::entered;
  click(321, 337);
  ASSERT_TRUE(app.pass());
  EXPECT_EQ(take_sent(), "");
  EXPECT_EQ(answer_rigctl_line("F 50000", rig).text, "RPRT -1\n");
  EXPECT_EQ(message_line(app), "Frequency Out of Range.");
  // The typed frequency is still sent, and only it.
  ASSERT_TRUE(app.pass());
  EXPECT_EQ(take_sent(), "F00710000");
  EXPECT_EQ(answer_rigctl_line("f", rig).text, "7100000\n");
}

TEST_F(AppWithPort, APromptHoldsTheControlsButNotTheDutiesNorTheSets) {
  CountingDuty duty;
  app.add_background_duty(duty);
  click(321, 337);  // Set Freq
  ASSERT_TRUE(app.pass());
  ASSERT_TRUE(app.prompt_open());
  EXPECT_EQ(duty.served, 1);
  EXPECT_FALSE(app.wants_pass());

  // The clock and the panel wait while the prompt is open, as they always have.
  headless.set_time({14, 0, 5});
  click(73, 340);  // USB, taken once the prompt has closed
  const std::string time_field = row_text(app, 19);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.pass());
  EXPECT_EQ(duty.served, 4);
  EXPECT_EQ(take_sent(), "");
  EXPECT_EQ(row_text(app, 19), time_field);

  // A set arriving now is carried out at once; a refused one leaves the prompt's line alone.
  EXPECT_EQ(answer_rigctl_line("F 9000000 M AM 0", rig).text, "RPRT 0\nRPRT 0\n");
  EXPECT_EQ(take_sent(), "F00900000D4");
  EXPECT_EQ(answer_rigctl_line("F 50000", rig).text, "RPRT -1\n");
  EXPECT_EQ(message_line(app), "Type in Frequency in KHz>");
  EXPECT_EQ(answer_rigctl_line("f", rig).text, "9000000\n");

  // The prompt then finishes as before: the typed frequency goes out on the next pass, and
  // the press made meanwhile is taken.
  keyboard.line = "7100";
  keyboard.end = LineEnd::entered;
  ASSERT_TRUE(app.pass());
  EXPECT_FALSE(app.prompt_open());
  EXPECT_EQ(message_line(app), "");
  ASSERT_TRUE(app.pass());
  // (The clock, running again, first sends what its new second asks for.)
  const std::string sent = take_sent();
  EXPECT_EQ(sent.substr(sent.size() - 11), "F00710000D2") << sent;
  EXPECT_EQ(duty.served, 6);
  EXPECT_NE(row_text(app, 19), time_field);
}

TEST_F(AppWithPort, AFloodOfRequestsCostsOneFrameAndRefusalsNoDrawing) {
  ASSERT_FALSE(app.request_frequency(1.0));
  EXPECT_EQ(message_line(app), "Frequency Out of Range.");
  const auto drawn = app.surface().generation();
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(app.request_frequency(1.0));
  EXPECT_EQ(app.surface().generation(), drawn);

  FloodDuty flood(app);
  app.add_background_duty(flood);
  const int frames = display.frames;
  ASSERT_TRUE(app.pass());
  EXPECT_EQ(display.frames, frames + 1);
  const std::string sent = take_sent();
  EXPECT_EQ(sent.size(), 10u * 9u) << sent;
  EXPECT_EQ(sent.substr(sent.size() - 9), "F00709000");
}

TEST_F(AppWithPort, AWakeForTheDutiesAloneRunsNoPassAndAReadDrawsNothing) {
  RecordingDuty duty;
  app.add_background_duty(duty);
  headless.set_time({14, 0, 5});  // a new second, which a pass would show
  click(73, 340);                 // USB, which a pass would take
  const auto drawn = app.surface().generation();
  const std::string time_field = row_text(app, 19);
  const int readable[] = {7};
  ASSERT_TRUE(app.serve_duties(readable));
  EXPECT_EQ(duty.readable, std::vector<int>{7});
  EXPECT_EQ(duty.served, 0);
  EXPECT_EQ(answer_rigctl_line("f", rig).text, "1130000\n");
  EXPECT_EQ(app.surface().generation(), drawn);
  EXPECT_EQ(take_sent(), "");

  ASSERT_TRUE(app.pass());
  EXPECT_EQ(duty.served, 1);
  EXPECT_NE(row_text(app, 19), time_field);
  EXPECT_NE(take_sent().find("D2"), std::string::npos);
}

TEST_F(AppWithPort, EscapeLeavesThePromptAndTheLoopGoesOn) {
  click(321, 337);
  ASSERT_TRUE(app.pass());
  keyboard.line = "7100";
  keyboard.end = LineEnd::cancelled;
  ASSERT_TRUE(app.pass());
  EXPECT_FALSE(app.prompt_open());
  EXPECT_EQ(message_line(app), "");
  click(73, 340);
  ASSERT_TRUE(app.pass());
  ASSERT_TRUE(app.pass());
  EXPECT_EQ(take_sent(), "D2");
}

}  // namespace
}  // namespace meridan
