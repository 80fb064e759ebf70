// A real serial CAT protocol: the Kenwood-style receiver emulator on one end of a socat pty
// pair, the rig library's TS-480 model on the other, the whole program (headless) above it.
// The CAT bytes each panel action puts on the line are checked exactly; with a 50 ms reply
// delay a drag is timed pass by pass and must end on its last frequency; a rig that does not
// answer at start-up is connected once it does, and gets the whole state.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "platform/headless.h"
#include "rig/hamlib_driver.h"
#include "rig/rig_receiver.h"
#include "rig_app_fixture.h"
#include "rig_process.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr const char* kEmulator = MERIDAN_TEST_DATA "/kenwood_emulator.py";
constexpr int kTs480 = 2028;

class KenwoodCatTest : public testing::RigAppTest {
 protected:
  void SetUp() override {
    if (access("/usr/bin/socat", X_OK) != 0 || access("/usr/bin/python3", X_OK) != 0) {
      GTEST_SKIP() << "socat or python3 is not installed";
    }
    ScratchDirectory::SetUp();
    dir_ = std::filesystem::current_path().string();
    socat_ = std::make_unique<testing::Process>(Strings{"/usr/bin/socat",
                                                        "pty,raw,echo=0,link=" + dir_ + "/rig",
                                                        "pty,raw,echo=0,link=" + dir_ + "/emu"});
    ASSERT_TRUE(testing::wait_for_paths(dir_, {dir_ + "/rig", dir_ + "/emu"}, 2000ms))
        << "socat made no terminals";
  }
  void TearDown() override {
    receiver_.reset();
    emulator_.reset();
    socat_.reset();
    RigAppTest::TearDown();
  }

  // The emulator starts in USB (MD2) unless told otherwise.
  void start_emulator(int delay_ms = 0, int mode = 2) {
    emulator_ = std::make_unique<testing::Process>(
        Strings{"/usr/bin/python3", kEmulator, dir_ + "/emu", dir_ + "/cat.log", "--delay",
                std::to_string(delay_ms), "--mode", std::to_string(mode)});
  }
  void start_program() {
    start_with(std::make_unique<HamlibDriver>(
        HamlibRigSetup{kTs480, dir_ + "/rig", "9600", {"timeout=300", "retry=0"}}));
  }
  // Every command logged since the last call.
  Strings cat_commands() {
    std::istringstream lines(testing::read_file(dir_ + "/cat.log"));
    Strings all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    Strings fresh(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end());
    seen_ = all.size();
    return fresh;
  }
  // The commands that set something (those with an argument), the queries left out: the
  // read-back asks its questions a few times a second in between.
  Strings cat_settings() {
    Strings out;
    for (const std::string& c : cat_commands()) {
      if (c.size() > 3) out.push_back(c);
    }
    return out;
  }

  std::string dir_;
  std::unique_ptr<testing::Process> socat_;
  std::unique_ptr<testing::Process> emulator_;
  std::size_t seen_ = 0;
};

TEST_F(KenwoodCatTest, PanelActionsPutTheseCatBytesOnTheLine) {
  start_emulator(0, 5);
  start_program();
  settle();
  cat_settings();
  headless_.queue_line("7100");
  click(321, 337);  // Set Freq
  settle();
  EXPECT_EQ(cat_settings(), Strings{"FA00007100000;"});
  click(73, 340);  // USB
  // The mode and, as the model sets it, its filter.
  EXPECT_EQ(cat_settings(), (Strings{"MD2;", "FW0000;"}));
  click(420, 340);  // AGC Fast
  EXPECT_EQ(cat_settings(), Strings{"GT001;"});
  click(420, 340);  // AGC Off
  EXPECT_EQ(cat_settings(), Strings{"GT000;"});
  click(420, 360);  // Atten On
  EXPECT_EQ(cat_settings(), Strings{"RA01;"});
  click(420, 360);  // Atten Off
  EXPECT_EQ(cat_settings(), Strings{"RA00;"});
  // The receiver's knob: the display follows.
  cat_commands();
  passes_until([&] { return text(19, 24, 17) == "Freq: 7.10000 MHz"; });
  EXPECT_EQ(text(19, 24, 17), "Freq: 7.10000 MHz");
  EXPECT_EQ(headless_.serial_bytes(), "");
}

TEST_F(KenwoodCatTest, ADragOnASlowRigNeverHoldsThePass) {
  start_emulator(50);
  start_program();
  settle();
  // A 100-column drag on the bar, one column a pass, every pass timed.
  headless_.move(100, 100);
  headless_.press_button(0);
  std::vector<double> micros;
  long long last_hz = 0;
  for (int x = 100; x < 200; ++x) {
    headless_.move(x, 100);
    const auto t0 = Clock::now();
    pass();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    last_hz = std::llround(app_.tuned_khz() * 1000.0);
    std::this_thread::sleep_for(5ms);  // about the pace of a pointer's motion events
  }
  headless_.release_button(0);
  pass();
  const Strings during = cat_commands();
  settle();
  const Strings after = cat_commands();
  std::sort(micros.begin(), micros.end());
  std::printf(
      "100-column drag, 50 ms CAT replies: pass median %.0f us, 90th %.0f us, max %.0f us\n",
      micros[50], micros[90], micros.back());
  {
    // The same drag on the built-in serial line, for comparison.
    HeadlessPlatform serial_headless;
    Platform serial_platform = serial_headless.platform();
    std::ostringstream serial_out;
    App serial_app(serial_platform, serial_out, serial_out);
    ASSERT_TRUE(serial_app.start());
    serial_app.pass();
    serial_headless.move(100, 100);
    serial_headless.press_button(0);
    std::vector<double> serial_micros;
    for (int x = 100; x < 200; ++x) {
      serial_headless.move(x, 100);
      const auto t0 = Clock::now();
      serial_app.pass();
      serial_micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(serial_micros.begin(), serial_micros.end());
    std::printf(
        "the same drag on the serial line: pass median %.0f us, 90th %.0f us, max %.0f us\n",
        serial_micros[50], serial_micros[90], serial_micros.back());
  }
  Strings sets;
  for (const std::string& c : during) {
    if (c.rfind("FA0", 0) == 0) sets.push_back(c);
  }
  Strings late;
  for (const std::string& c : after) {
    if (c.rfind("FA0", 0) == 0) late.push_back(c);
  }
  std::printf("frequency commands during the drag: %zu, after the pointer stopped: %zu\n",
              sets.size(), late.size());
  char final_command[32];
  std::snprintf(final_command, sizeof final_command, "FA%011lld;", last_hz);
  const Strings all_sets = [&] {
    Strings s = sets;
    s.insert(s.end(), late.begin(), late.end());
    return s;
  }();
  ASSERT_FALSE(all_sets.empty());
  EXPECT_EQ(all_sets.back(), final_command);
  // At most one stale frequency goes out after the pointer stopped, then the last one.
  EXPECT_LE(late.size(), 2u);
  EXPECT_LT(all_sets.size(), 100u) << "a backlog was sent";
}

TEST_F(KenwoodCatTest, ARigThatAnswersLateGetsTheWholeState) {
  start_program();
  passes_until([&] { return text(29, 3, 23) == "Receiver not connected:"; }, 30s);
  EXPECT_EQ(text(29, 3, 52), "Receiver not connected: Kenwood TS-480 (model 2028) ");
  // In red, as the serial line's own faults.
  bool red = false;
  for (int x = 16; x < 200; ++x) {
    for (int y = 448; y < 464; ++y) red = red || app_.surface().pixel(x, y) == 4;
  }
  EXPECT_TRUE(red);
  headless_.queue_line("9410");
  headless_.move(321, 337);
  headless_.press_button(0);
  pass();
  headless_.release_button(0);
  pass();
  start_emulator();
  passes_until([&] { return text(29, 3, 19) == "Receiver connected:"; }, 30s);
  EXPECT_EQ(text(29, 3, 19), "Receiver connected:");
  settle();
  Strings sets = cat_settings();
  std::sort(sets.begin(), sets.end());
  sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
  // The frequency typed while the rig was away, AM, AGC Slow, the attenuator off.
  for (const char* wanted : {"FA00009410000;", "MD5;", "GT002;", "RA00;"}) {
    EXPECT_NE(std::find(sets.begin(), sets.end(), wanted), sets.end()) << wanted;
  }
}

}  // namespace
}  // namespace meridan
