// The whole program (headless) with the rig library's dummy rig behind rigctld as its
// receiver, spoken to as a network rig: every panel action lands on the rig as a second client
// reads it, the rig's own changes show on the screen and go into MERIDAN.INI at EXIT, and a
// rigctld that goes away and comes back is connected again and given the whole state.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "app/app.h"
#include "platform/headless.h"
#include "rig/net_rig_driver.h"
#include "rig/rig_receiver.h"
#include "rig_app_fixture.h"
#include "rig_process.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;
using testing::second_client;

class DummyRigTest : public testing::RigAppTest {
 protected:
  void SetUp() override {
    if (access("/usr/bin/rigctld", X_OK) != 0 || access("/usr/bin/rigctl", X_OK) != 0) {
      GTEST_SKIP() << "rigctld or rigctl is not installed";
    }
    ScratchDirectory::SetUp();
    testing::write_file("cmnband.mrd", "5950.000000\t\"VOA\"\r\n");
    rigctld_ = std::make_unique<testing::DummyRigctld>();
    ASSERT_TRUE(rigctld_->ready()) << "rigctld does not listen";
    start_with(std::make_unique<NetRigDriver>("127.0.0.1", std::to_string(rigctld_->port())));
  }
  void TearDown() override {
    receiver_.reset();
    rigctld_.reset();
    RigAppTest::TearDown();
  }

  std::string rig(const std::string& args) { return second_client(rigctld_->address(), args); }
  long long tuned_hz() const { return std::llround(app_.tuned_khz() * 1000.0); }
  // The pixels of a rectangle of the screen, row by row.
  std::vector<int> pixels(int left, int top, int right, int bottom) const {
    std::vector<int> out;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) out.push_back(app_.surface().pixel(x, y));
    }
    return out;
  }
  std::vector<int> agc_state() const { return pixels(447, 331, 493, 349); }
  std::vector<int> atten_state() const { return pixels(447, 351, 493, 369); }
  void set_freq(const std::string& khz) {
    headless_.queue_line(khz);
    click(321, 337);
    settle();
  }
  std::unique_ptr<testing::DummyRigctld> rigctld_;
};

TEST_F(DummyRigTest, EveryPanelActionLandsOnTheRig) {
  settle();
  // The first pass's state: 1130 kHz, AM WIDE, AGC slow, attenuator off.
  EXPECT_EQ(rig("f"), "1130000");
  EXPECT_EQ(rig("m"), "AM\n10000");
  EXPECT_EQ(rig("l AGC"), "3");
  EXPECT_EQ(rig("l ATT"), "0");
  EXPECT_EQ(headless_.serial_bytes(), "") << "the serial line is not used";

  // The band bar, the dial after a zoom, and fine tuning.
  click(200, 100);
  EXPECT_EQ(rig("f"), std::to_string(tuned_hz()));
  const long long bar_hz = tuned_hz();
  headless_.move(200, 100);
  headless_.press_button(1);
  headless_.release_button(1);
  pass();
  click(300, 100);
  EXPECT_NE(tuned_hz(), bar_hz);
  EXPECT_EQ(rig("f"), std::to_string(tuned_hz()));
  const long long dial_hz = tuned_hz();
  click(330, 214);
  EXPECT_EQ(tuned_hz(), dial_hz + 100);
  EXPECT_EQ(rig("f"), std::to_string(dial_hz + 100));

  // Set Freq and SEARCH.
  headless_.queue_line("7100");
  click(321, 337);
  settle();
  EXPECT_EQ(rig("f"), "7100000");
  headless_.queue_line("VOA");
  click(321, 412);
  settle();
  EXPECT_EQ(rig("f"), "5950000");

  // Mode and bandwidth go together, with the rig's own widths.
  click(73, 340);  // USB, still WIDE
  EXPECT_EQ(rig("m"), "USB\n3000");
  click(196, 400);  // NARROW
  EXPECT_EQ(rig("m"), "USB\n1800");
  click(196, 380);  // INTER: the rig's normal width
  EXPECT_EQ(rig("m"), "USB\n2400");
  click(196, 360);  // WIDE
  EXPECT_EQ(rig("m"), "USB\n3000");
  click(73, 380);  // AM keeps WIDE
  EXPECT_EQ(rig("m"), "AM\n10000");

  // AGC Slow -> Fast -> Off -> Slow; Atten On is the rig's first step.
  click(420, 340);
  EXPECT_EQ(rig("l AGC"), "2");
  click(420, 340);
  EXPECT_EQ(rig("l AGC"), "0");
  click(420, 340);
  EXPECT_EQ(rig("l AGC"), "3");
  click(420, 360);
  EXPECT_EQ(rig("l ATT"), "10");

  // FAX is not among the dummy's modes: said once, the rig stays in AM.
  click(73, 420);
  EXPECT_EQ(text(29, 3, 30), "This receiver has no FAX mode.");
  passes_until([&] { return app_.selected_mode() == 5; });
  EXPECT_EQ(rig("m"), "AM\n10000");
  EXPECT_EQ(app_.selected_mode(), 5) << "the display follows the receiver back to AM";

  // Store into channel 5, tune away, recall it.
  click(107, 204);  // STORE
  click(53, 242);   // channel 5
  EXPECT_EQ(testing::read_file("MERIDAN.CHN"), "005 F00595000 D4 B0 G0 A1\n");
  headless_.queue_line("9000");
  click(321, 337);
  settle();
  click(73, 340);  // USB
  EXPECT_EQ(rig("f"), "9000000");
  click(49, 204);  // RECALL
  click(53, 242);
  settle();
  EXPECT_EQ(rig("f"), "5950000");
  EXPECT_EQ(rig("m"), "AM\n10000");
  passes_until([&] { return tuned_hz() == 5950000 && app_.selected_mode() == 5; });
  EXPECT_EQ(tuned_hz(), 5950000);
  EXPECT_EQ(app_.selected_mode(), 5);
  EXPECT_EQ(headless_.serial_bytes(), "");
}

// A channel of MERIDAN.CHN recalled: the rig gets all it holds, and the panel shows all of it
// (Freq field, mode and bandwidth, AGC and Atten, the command slots), so that the next press
// goes on from there and EXIT saves it.
TEST_F(DummyRigTest, ARecalledChannelSetsTheWholePanelAndExitSavesIt) {
  settle();
  // 9410 kHz USB NARROW, AGC Fast, Atten On, stored as channel 12.
  set_freq("9410");
  click(73, 340);   // USB
  click(196, 400);  // NARROW
  click(420, 340);  // AGC Slow -> Fast
  click(420, 360);  // Atten Off -> On
  const std::vector<int> agc_fast = agc_state();
  const std::vector<int> atten_on = atten_state();
  const std::vector<int> panel = pixels(25, 290, 244, 430);  // mode and bandwidth buttons
  click(107, 204);                                           // STORE
  click(20 + 12 * 6 + 3, 242);
  EXPECT_EQ(testing::read_file("MERIDAN.CHN"), "012 F00941000 D2 B2 G1 A1\n");

  // Elsewhere: 7100 kHz AM WIDE, AGC Off, Atten Off.
  set_freq("7100");
  click(73, 380);   // AM
  click(196, 360);  // WIDE
  click(420, 340);  // AGC Fast -> Off
  click(420, 360);  // Atten On -> Off
  ASSERT_NE(agc_state(), agc_fast);
  ASSERT_NE(atten_state(), atten_on);
  EXPECT_EQ(rig("m"), "AM\n10000");

  click(49, 204);  // RECALL
  click(20 + 12 * 6 + 3, 242);
  passes_until([&] {
    return tuned_hz() == 9410000 && app_.selected_mode() == 3 && agc_state() == agc_fast &&
           atten_state() == atten_on;
  });
  EXPECT_EQ(rig("f"), "9410000");
  EXPECT_EQ(rig("m"), "USB\n1800");
  EXPECT_EQ(rig("l AGC"), "2");
  EXPECT_EQ(rig("l ATT"), "10");
  EXPECT_EQ(text(19, 24, 17), "Freq: 9.41000 MHz");
  EXPECT_EQ(pixels(25, 290, 244, 430), panel) << "USB and NARROW highlighted";
  EXPECT_EQ(agc_state(), agc_fast) << "AGC shows Fast";
  EXPECT_EQ(atten_state(), atten_on) << "Atten shows On";

  // The next presses go on from the recalled state: LSB keeps NARROW, AGC steps to Off.
  click(73, 360);  // LSB
  EXPECT_EQ(rig("m"), "LSB\n1800");
  click(420, 340);  // AGC Fast -> Off
  EXPECT_EQ(rig("l AGC"), "0");

  headless_.move(568, 420);  // EXIT
  headless_.press_button(0);
  EXPECT_FALSE(app_.pass());
  const std::string ini = testing::read_file("MERIDAN.INI");
  EXPECT_NE(ini.find("\nA1\nB2\nC012\nD3\nE1\nF00941000\nG2\n"), std::string::npos) << ini;
  EXPECT_EQ(headless_.serial_bytes(), "");
}

TEST_F(DummyRigTest, TheDisplayFollowsAnotherClientAndExitSavesIt) {
  settle();
  EXPECT_EQ(rig("F 9410000"), "");
  const auto took = passes_until([&] { return text(19, 24, 17) == "Freq: 9.41000 MHz"; });
  EXPECT_EQ(text(19, 24, 17), "Freq: 9.41000 MHz");
  std::printf("another client's frequency on the screen after %lld ms\n",
              static_cast<long long>(took.count()));
  // The Freq field is drawn as a typed frequency draws it (yellow).
  bool yellow = false;
  for (int x = 192; x < 336 && !yellow; ++x) {
    for (int y = 288; y < 304; ++y) yellow = yellow || app_.surface().pixel(x, y) == 14;
  }
  EXPECT_TRUE(yellow);
  EXPECT_EQ(rig("M LSB 0"), "");
  passes_until([&] { return app_.selected_mode() == 4; });
  EXPECT_EQ(app_.selected_mode(), 4);
  EXPECT_EQ(app_.surface().pixel(30, 360), 15) << "LSB highlighted";
  // Nothing was sent back: the rig stays where the other client put it.
  settle();
  EXPECT_EQ(rig("f"), "9410000");
  headless_.move(568, 420);  // EXIT
  headless_.press_button(0);
  EXPECT_FALSE(app_.pass());
  EXPECT_TRUE(app_.ended());
  const std::string ini = testing::read_file("MERIDAN.INI");
  EXPECT_NE(ini.find("\nF00941000\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\nD3\n"), std::string::npos) << ini;
}

TEST_F(DummyRigTest, ARigGoneInADragIsConnectedAgainAndGetsTheState) {
  settle();
  headless_.move(100, 100);
  headless_.press_button(0);
  pass();
  const int port = rigctld_->port();
  rigctld_->stop();
  // The drag goes on while the rig is gone; no pass waits for it.
  for (int x = 101; x < 160; ++x) {
    headless_.move(x, 100);
    pass();
  }
  headless_.release_button(0);
  pass();
  const long long last_hz = tuned_hz();
  passes_until([&] { return text(29, 3, 14) == "Receiver lost:"; });
  EXPECT_EQ(text(29, 3, 14), "Receiver lost:");
  // The dummy rig comes back on the same port, knowing nothing.
  testing::Process again(
      {"/usr/bin/rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)});
  passes_until([&] { return text(29, 3, 19) == "Receiver connected:"; });
  EXPECT_EQ(text(29, 3, 19), "Receiver connected:");
  settle();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(second_client(address, "f"), std::to_string(last_hz));
  EXPECT_EQ(second_client(address, "m"), "AM\n10000");
  EXPECT_EQ(second_client(address, "l AGC"), "3");
}

}  // namespace
}  // namespace meridan
