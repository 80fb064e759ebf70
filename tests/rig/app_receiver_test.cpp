// The application with a receiver at the seam, no rig library and no thread: the commands it
// hands over, pass by pass, and the reports it applies.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "app/app.h"
#include "app/rig_adapter.h"
#include "platform/headless.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

class RecordingReceiver final : public Receiver {
 public:
  void send(std::string_view command) override { taken += std::string(command) + " "; }
  void commit() override { taken += "| "; }
  std::vector<ReceiverReport> take_reports() override {
    std::vector<ReceiverReport> out;
    out.swap(reports);
    return out;
  }
  int wake_fd() const override { return -1; }

  std::string taken;
  std::vector<ReceiverReport> reports;
};

class AppReceiverTest : public testing::ScratchDirectory {
 protected:
  void start() {
    app_.use_receiver(receiver_);
    ASSERT_TRUE(app_.start());
    ASSERT_TRUE(app_.pass());
  }
  std::string text(int row, int col, std::size_t n) const {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
      out += app_.surface().text_cell(row, col + static_cast<int>(i));
    }
    return out;
  }
  ReceiverReport frequency(long long hz) {
    ReceiverReport r;
    r.kind = ReceiverReport::Kind::frequency;
    r.hz = hz;
    return r;
  }

  HeadlessPlatform headless_;
  Platform platform_ = headless_.platform();
  std::ostringstream out_;
  App app_{platform_, out_, out_};
  RecordingReceiver receiver_;
};

TEST_F(AppReceiverTest, TheReceiverGetsEveryCommandAndTheSerialLineNone) {
  // The serial port of MERIDAN.INI is not opened at all, so even a name that is no port does
  // not end the program.
  testing::write_file("MERIDAN.INI",
                      "port=LPT1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n"
                      "A0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n");
  start();
  EXPECT_EQ(receiver_.taken,
            "H1 A0 B0 D4 F00113000 G0 I0 D5 F00113000 G0 A0 H1 A0 B0 D5 F00113000 G0 I0 D4 B0 | ");
  EXPECT_EQ(headless_.serial_bytes(), "");
  EXPECT_EQ(headless_.opened_port(), "");
  // A store from the panel: STORE, then channel 7, each its own pass.
  receiver_.taken.clear();
  headless_.move(107, 204);
  headless_.press_button(0);
  headless_.release_button(0);
  ASSERT_TRUE(app_.pass());
  headless_.move(20 + 7 * 6 + 3, 242);
  headless_.press_button(0);
  headless_.release_button(0);
  ASSERT_TRUE(app_.pass());
  EXPECT_EQ(receiver_.taken, "| C007 A0 B0 D4 F00113000 G0 I0 E1 | ");
}

TEST_F(AppReceiverTest, ReportsAreAppliedAsThePanelWouldShowThem) {
  start();
  receiver_.reports.push_back(frequency(9410000));
  ReceiverReport mode;
  mode.kind = ReceiverReport::Kind::mode;
  mode.mode = 3;
  receiver_.reports.push_back(mode);
  // What a recalled channel set beyond frequency and mode: NARROW, AGC Fast, Atten On.
  for (const char* command : {"B2", "G1", "A1"}) {
    ReceiverReport setting;
    setting.kind = ReceiverReport::Kind::setting;
    setting.text = command;
    receiver_.reports.push_back(setting);
  }
  ReceiverReport said;
  said.text = "This receiver has no FAX mode.";
  said.tone = MessageTone::notice;
  receiver_.reports.push_back(said);
  receiver_.taken.clear();
  ASSERT_TRUE(app_.pass());
  EXPECT_EQ(text(19, 24, 17), "Freq: 9.41000 MHz");
  EXPECT_DOUBLE_EQ(app_.tuned_khz(), 9410.0);
  EXPECT_EQ(app_.selected_mode(), 3);
  EXPECT_EQ(app_.surface().pixel(30, 340), 15) << "USB highlighted";
  EXPECT_EQ(app_.surface().pixel(155, 400), 15) << "NARROW highlighted";
  EXPECT_EQ(app_.surface().pixel(155, 360), 12) << "WIDE no longer";
  EXPECT_EQ(text(29, 3, 30), "This receiver has no FAX mode.");
  EXPECT_EQ(receiver_.taken, "| ") << "nothing is sent back";
  // The switches stand where the channel put them: a press goes on from there.
  headless_.move(420, 340);  // AGC Fast -> Off
  headless_.press_button(0);
  headless_.release_button(0);
  ASSERT_TRUE(app_.pass());
  headless_.move(420, 360);  // Atten On -> Off
  headless_.press_button(0);
  headless_.release_button(0);
  ASSERT_TRUE(app_.pass());
  EXPECT_EQ(receiver_.taken, "| G2 | A0 | ");
  receiver_.taken.clear();
  // On the bar shown (range 1 from 100 kHz at 10 kHz a column) the dial cursor goes to the
  // frequency's column.
  receiver_.reports.push_back(frequency(2000000));
  ASSERT_TRUE(app_.pass());
  EXPECT_EQ(app_.surface().pixel(200, 15), 14);
  EXPECT_EQ(app_.surface().pixel(199, 15), 1);
  // A frequency the network port sets goes out at once; what the receiver reports after it
  // is followed.
  EXPECT_TRUE(app_.request_frequency(7100.0));
  EXPECT_DOUBLE_EQ(app_.tuned_khz(), 7100.0);
  receiver_.reports.push_back(frequency(9500000));
  ASSERT_TRUE(app_.pass());
  EXPECT_DOUBLE_EQ(app_.tuned_khz(), 9500.0);
  EXPECT_EQ(receiver_.taken, "| F00710000 | ");
  receiver_.reports.push_back(frequency(6070000));
  ReceiverReport agc;
  agc.kind = ReceiverReport::Kind::setting;
  agc.text = "G1";
  receiver_.reports.push_back(agc);
  // EXIT writes what the receiver is on, even when it reported it just before.
  app_.exit_program();
  const std::string ini = testing::read_file("MERIDAN.INI");
  EXPECT_NE(ini.find("\nA0\nB2\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\nD2\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\nF00607000\nG1\n"), std::string::npos) << ini;
}

// A reported frequency beyond the band plan reaches neither the display, nor MERIDAN.INI, nor
// the network port: they keep the last frequency followed.
TEST_F(AppReceiverTest, AFrequencyBeyondThePlanIsNotFollowed) {
  start();
  AppRigControl port(app_);
  for (const long long hz :
       {1'200'000'000LL, std::numeric_limits<long long>::max(), -500'000LL, 0LL, 37'100'010LL}) {
    SCOPED_TRACE(hz);
    receiver_.reports.push_back(frequency(hz));
    ASSERT_TRUE(app_.pass());
    EXPECT_DOUBLE_EQ(app_.tuned_khz(), 1130.0);
    EXPECT_EQ(port.frequency_hz(), 1'130'000);
    EXPECT_EQ(text(19, 24, 17), "Freq: 1130.00 KHz");
  }
  receiver_.reports.push_back(frequency(37'100'000));
  ASSERT_TRUE(app_.pass());
  EXPECT_EQ(port.frequency_hz(), 37'100'000) << "the top of range 6 is followed";
  receiver_.reports.push_back(frequency(1'200'000'000));
  app_.exit_program();
  const std::string ini = testing::read_file("MERIDAN.INI");
  EXPECT_NE(ini.find("\nF03710000\n"), std::string::npos) << ini;
}

}  // namespace
}  // namespace meridan
