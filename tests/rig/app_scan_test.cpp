// The scan wired into the whole program (headless): against a rig in memory whose strength is
// known on each frequency, stops are named on the message line and in MERIDAN.SCN, F6 skips,
// Escape and a press stop it and the dial's segment is scanned at the step; against rigctld's
// dummy rig the port answers while the scan runs.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/rig_adapter.h"
#include "fake_driver.h"
#include "rig/net_rig_driver.h"
#include "rig_app_fixture.h"
#include "rig_process.h"
#include "rigctl/rigctl_server.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;

// The frequencies the rig was tuned to, in kHz, in order.
std::vector<double> tunes(const std::vector<std::string>& calls) {
  std::vector<double> khz;
  for (const std::string& call : calls) {
    if (call.rfind("F ", 0) == 0) khz.push_back(std::stod(call.substr(2)) / 1000.0);
  }
  return khz;
}

class AppScanTest : public testing::RigAppTest {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    testing::write_file("MERIDAN.SCS", "settle_ms=0\n");
    std::filesystem::create_directory("meridan");
    testing::write_file("meridan/dband14.mrd", "7100.000000\t\"CRI\"\r\n7131.000000\t\"RRI\"\r\n");
    testing::write_file("meridan/dband14.sked",
                        "7100.000000\tCRI\tChina Radio Int.\tE\t1400-1500\t\t\t\r\n");
    headless_.set_date({2026, 12, 25});
    headless_.set_time({14, 0, 0});
    // Noise everywhere but on two carriers.
    rig_.strength = [](long long hz) {
      if (hz == 7100000) return 20.0;
      if (hz == 7130000) return 0.0;
      return -40.0;
    };
    start_with(std::make_unique<testing::FakeDriver>(rig_));
    settle();
  }
  void key(Key k) {
    headless_.queue_key(KeyPress{k, 0});
    pass();
  }
  // Passes while the rig answers, until `done`.
  template <typename Done>
  void scan_until(Done done) {
    passes_until(done);
    ASSERT_TRUE(done());
  }
  // Every text cell of the station list's window, a line a row.
  std::string list_text() const {
    const Surface* list = app_.list_surface();
    if (list == nullptr) return {};
    std::string out;
    for (int row = 1; row <= 30; ++row) {
      for (int col = 1; col <= 80; ++col) out += list->text_cell(row, col);
      out += '\n';
    }
    return out;
  }
  const std::vector<double> kList = {7070, 7075, 7080, 7085, 7090, 7095, 7100, 7105, 7130};
  testing::FakeRigState rig_;
};

TEST_F(AppScanTest, AStopIsNamedShownLoggedAndHeldThenTheScanGoesOn) {
  ASSERT_TRUE(app_.start_scan(kList));
  EXPECT_TRUE(app_.scan_running());
  scan_until([&] { return !app_.scan_stops().empty(); });
  // The first five readings never stop it; the carrier does, on its own frequency.
  EXPECT_EQ(app_.scan_stops(), std::vector<double>{7100});
  EXPECT_DOUBLE_EQ(app_.tuned_khz(), 7100.0);
  const std::string named = "7100 kHz S9+20  CRI: China Radio Int., E, 1400-1500";
  EXPECT_EQ(text(29, 3, named.size()), named);
  EXPECT_EQ(testing::read_file("MERIDAN.SCN"),
            "Date,Time,Frequency (kHz),Strength (dB),Label,Station\r\n"
            "2026-12-25,14:00:00,7100,20,CRI,China Radio Int.\r\n");
  EXPECT_EQ(app_.s_meter(), "S9+20");
  // Held: the platform's clock has not moved, so nothing more is tuned.
  const std::size_t tuned = tunes(rig_.taken()).size();
  for (int i = 0; i < 5; ++i) settle();
  EXPECT_EQ(tunes(rig_.taken()).size(), tuned);
  // The hold (5 s) over, it goes on, and the next carrier is named by the label 1 kHz away.
  headless_.set_time({14, 0, 6});
  scan_until([&] { return app_.scan_stops().size() == 2; });
  EXPECT_EQ(app_.scan_stops()[1], 7130.0);
  EXPECT_EQ(text(29, 3, 20), "7130 kHz S9  RRI    ");
  const std::string log = testing::read_file("MERIDAN.SCN");
  EXPECT_NE(log.find("2026-12-25,14:00:06,7130,0,RRI,\r\n"), std::string::npos) << log;
  // Every step tuned as a typed frequency, in the list's order.
  const std::vector<double> tuned_khz = tunes(rig_.taken());
  const std::vector<double> from_first(tuned_khz.end() - 9, tuned_khz.end());
  EXPECT_EQ(from_first, kList);
  key(Key::escape);
  EXPECT_FALSE(app_.scan_running());
}

TEST_F(AppScanTest, F6SkipsTheStopForTheRestOfTheScan) {
  ASSERT_TRUE(app_.start_scan(kList));
  scan_until([&] { return !app_.scan_stops().empty(); });
  key(Key::f6);
  // At once the scan goes on: 7130 stops it, and is skipped too.
  scan_until([&] { return app_.scan_stops().size() == 2; });
  key(Key::f6);
  // Two rounds more with neither.
  const std::size_t before = tunes(rig_.taken()).size();
  scan_until([&] { return tunes(rig_.taken()).size() >= before + 14; });
  EXPECT_EQ(app_.scan_stops(), (std::vector<double>{7100, 7130}));
  const std::vector<double> later = tunes(rig_.taken());
  EXPECT_EQ(std::count(later.begin() + static_cast<long>(before), later.end(), 7100.0), 0);
  EXPECT_EQ(std::count(later.begin() + static_cast<long>(before), later.end(), 7130.0), 0);
}

// In the station list F3 scans the rows it shows (its filter applied); a stop marks its row and
// the bottom line shows the S-meter; Escape there stops the scan before it clears the filter.
TEST_F(AppScanTest, F3InTheStationListScansTheRowsShown) {
  testing::write_file("meridan/dband14.mrd",
                      "7100.000000\t\"CRI\"\r\n7131.000000\t\"RRI\"\r\n7300.000000\t\"VOA\"\r\n");
  headless_.set_time({14, 0, 1});  // the hour's database is selected again, with VOA
  settle();
  key(Key::f2);
  const auto window_key = [&](Key k, char c = 0) {
    headless_.queue_window_key(KeyPress{k, c});
    pass();
  };
  // "R" leaves VOA out: CRI (China Radio Int.) and RRI are scanned, round after round.
  window_key(Key::character, 'R');
  ASSERT_NE(list_text().find("2 of 3 shown"), std::string::npos) << list_text();
  const std::size_t before = rig_.taken().size();
  window_key(Key::f3);
  ASSERT_TRUE(app_.scan_running());
  scan_until([&] { return !app_.scan_stops().empty(); });
  const std::vector<std::string> taken = rig_.taken();
  const std::vector<std::string> calls(taken.begin() + static_cast<long>(before), taken.end());
  for (const double khz : tunes(calls)) {
    EXPECT_TRUE(khz == 7100.0 || khz == 7131.0) << khz;
  }
  EXPECT_EQ(app_.scan_stops(), std::vector<double>{7100});
  pass();
  const std::string rows = list_text();
  EXPECT_NE(rows.find("* S  7100 CRI"), std::string::npos) << rows;
  EXPECT_NE(rows.find("Signal S9+20"), std::string::npos) << rows;
  // Escape stops the scan first; the next one clears the filter.
  window_key(Key::escape);
  EXPECT_FALSE(app_.scan_running());
  EXPECT_NE(list_text().find("Filter: R_"), std::string::npos) << list_text();
  window_key(Key::escape);
  EXPECT_NE(list_text().find("Filter: _"), std::string::npos) << list_text();
}

// Escape, F3 again, and a press of any control end the scan where it is.
TEST_F(AppScanTest, EscapeF3OrAPressStopsIt) {
  const auto stopped_by = [&](const auto& act) {
    EXPECT_TRUE(app_.start_scan({7070, 7075, 7080, 7085, 7090, 7095}));
    settle();
    settle();
    act();
    EXPECT_FALSE(app_.scan_running());
    // What was sent before the stop reaches the rig first; nothing may follow it.
    settle();
    const std::size_t tuned = tunes(rig_.taken()).size();
    settle();
    settle();
    EXPECT_EQ(tunes(rig_.taken()).size(), tuned) << "tuned after the stop";
  };
  stopped_by([&] { key(Key::escape); });
  stopped_by([&] { key(Key::f3); });
  // A press on the Atten switch.
  stopped_by([&] {
    headless_.move(447, 360);
    headless_.press_button(0);
    pass();
    headless_.release_button(0);
    pass();
  });
}

// F3 on the zoomed dial: its segment at the step, every step a whole multiple of 5 kHz.
TEST_F(AppScanTest, F3ScansTheZoomedSegmentAtTheStep) {
  click(200, 100);
  headless_.move(200, 100);
  headless_.press_button(1);
  headless_.release_button(1);
  pass();
  settle();
  const std::size_t before = tunes(rig_.taken()).size();
  key(Key::f3);
  ASSERT_TRUE(app_.scan_running());
  scan_until([&] { return tunes(rig_.taken()).size() >= before + 8; });
  key(Key::f3);
  EXPECT_FALSE(app_.scan_running());
  const std::vector<double> all = tunes(rig_.taken());
  const std::vector<double> steps(all.begin() + static_cast<long>(before), all.end());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(std::fmod(steps[i], 5.0), 0.0) << steps[i];
    if (i > 0) {
      EXPECT_EQ(steps[i] - steps[i - 1], 5.0) << i;
    }
  }
}

// F3 on the dial not zoomed: the channels MERIDAN keeps, in their order, each once.
TEST_F(AppScanTest, F3ScansTheMemoryChannels) {
  testing::write_file("MERIDAN.CHN",
                      "003 F00710000 D4 B1 G0 A0\n007 F00595000 D4 B1 G0 A0\n"
                      "009 F00710000 D2 B1 G0 A0\n");
  const std::size_t before = tunes(rig_.taken()).size();
  key(Key::f3);
  ASSERT_TRUE(app_.scan_running());
  scan_until([&] { return tunes(rig_.taken()).size() >= before + 4; });
  key(Key::f3);
  const std::vector<double> all = tunes(rig_.taken());
  const std::vector<double> steps(all.begin() + static_cast<long>(before),
                                  all.begin() + static_cast<long>(before) + 4);
  EXPECT_EQ(steps, (std::vector<double>{7100, 5950, 7100, 5950}));
}

TEST_F(AppScanTest, WithNoChannelsThereIsNothingToScan) {
  key(Key::f3);
  EXPECT_FALSE(app_.scan_running());
  EXPECT_EQ(text(29, 3, 25), "There is nothing to scan.");
}

// The strength bar on its strip, and nothing of it outside.
TEST_F(AppScanTest, TheMeterShowsTheStrength) {
  ASSERT_TRUE(app_.start_scan(kList));
  scan_until([&] { return !app_.scan_stops().empty(); });
  // S9+20: (20 + 54) / 114 of the 220 columns inside the frame (143), green to S9 (104),
  // light red over.
  EXPECT_EQ(app_.surface().pixel(273, 314), 8);
  EXPECT_EQ(app_.surface().pixel(274, 320), 10);
  EXPECT_EQ(app_.surface().pixel(274 + 103, 320), 10);
  EXPECT_EQ(app_.surface().pixel(274 + 104, 320), 12);
  EXPECT_EQ(app_.surface().pixel(274 + 142, 320), 12);
  EXPECT_EQ(app_.surface().pixel(274 + 143, 320), 0);
  EXPECT_EQ(app_.surface().pixel(274, 315), 0);
  EXPECT_EQ(app_.surface().pixel(494, 326), 8);
  EXPECT_EQ(app_.surface().pixel(272, 320), 0);
  EXPECT_EQ(app_.surface().pixel(495, 320), 0);
}

// rigctld's dummy rig: while a scan runs, the port answers and shows the frequency tried.
class DummyRigScanTest : public testing::RigAppTest {
 protected:
  void SetUp() override {
    if (access("/usr/bin/rigctld", X_OK) != 0) GTEST_SKIP() << "rigctld is not installed";
    ScratchDirectory::SetUp();
    // The dummy rig's strength wanders; no margin it reaches stops this scan.
    testing::write_file("MERIDAN.SCS", "settle_ms=0\nmargin_db=60\n");
    rigctld_ = std::make_unique<testing::DummyRigctld>();
    start_with(std::make_unique<NetRigDriver>("127.0.0.1", std::to_string(rigctld_->port())));
    ListenResult opened = RigctlServer::open("127.0.0.1:0");
    ASSERT_TRUE(opened) << opened.reason();
    server_ = std::move(*opened);
    duty_ = std::make_unique<RigctlDuty>(*server_, control_);
    app_.add_background_duty(*duty_);
    settle();
  }
  void TearDown() override {
    receiver_.reset();
    rigctld_.reset();
    RigAppTest::TearDown();
  }
  std::unique_ptr<testing::DummyRigctld> rigctld_;
  AppRigControl control_{app_};
  std::unique_ptr<RigctlServer> server_;
  std::unique_ptr<RigctlDuty> duty_;
};

TEST_F(DummyRigScanTest, ThePortAnswersWhileTheScanRuns) {
  const std::vector<double> list = {7000, 7010, 7020, 7030, 7040, 7050, 7060, 7070};
  ASSERT_TRUE(app_.start_scan(list));
  passes_until([&] { return app_.strength_db().has_value(); });
  const std::string& address = server_->address();
  const int port = std::stoi(address.substr(address.rfind(':') + 1));
  UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  ASSERT_EQ(connect(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  std::vector<double> answered;
  for (int i = 0; i < 6; ++i) {
    const std::string line = "f\nl STRENGTH\n";
    ASSERT_EQ(send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(line.size()));
    std::string reply;
    passes_until([&] {
      pollfd p{fd.get(), POLLIN, 0};
      if (poll(&p, 1, 0) == 1) {
        char buffer[256];
        const ssize_t n = recv(fd.get(), buffer, sizeof buffer, 0);
        if (n > 0) reply.append(buffer, static_cast<std::size_t>(n));
      }
      return std::count(reply.begin(), reply.end(), '\n') >= 2;
    });
    ASSERT_EQ(std::count(reply.begin(), reply.end(), '\n'), 2) << reply;
    const double khz = std::stod(reply) / 1000.0;
    // The frequency being tried, and a strength the rig reported.
    EXPECT_NE(std::find(list.begin(), list.end(), khz), list.end()) << reply;
    EXPECT_NE(reply.substr(reply.find('\n') + 1), "RPRT -11\n") << reply;
    answered.push_back(khz);
    EXPECT_TRUE(app_.scan_running());
  }
  // The scan went on between the answers.
  std::sort(answered.begin(), answered.end());
  EXPECT_GT(std::unique(answered.begin(), answered.end()) - answered.begin(), 1);
  // A press stops it, and the rig stays where it was.
  click(447, 360);
  EXPECT_FALSE(app_.scan_running());
  const std::string on = testing::second_client(rigctld_->address(), "f");
  settle();
  settle();
  EXPECT_EQ(testing::second_client(rigctld_->address(), "f"), on);
}

}  // namespace
}  // namespace meridan
