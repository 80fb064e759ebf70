// MERIDAN's network port beside rigctld, each with the rig library's dummy rig (MERIDAN's
// behind a rigctld of its own): the same lines go to both and the replies are compared line
// by line. Every difference left is listed here and in the README with its reason.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/rig_adapter.h"
#include "rig/net_rig_driver.h"
#include "rig_app_fixture.h"
#include "rig_process.h"
#include "rigctl/rigctl_server.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

UniqueFd connect_to(int port) {
  UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) fd.reset();
  return fd;
}

class PortBesideRigctldTest : public testing::RigAppTest {
 protected:
  void SetUp() override {
    if (access("/usr/bin/rigctld", X_OK) != 0) GTEST_SKIP() << "rigctld is not installed";
    ScratchDirectory::SetUp();
    // Neither keeps a reading of its own for a while: what each says is its rig's state now.
    behind_ = std::make_unique<testing::DummyRigctld>("cache_timeout=0");
    reference_ = std::make_unique<testing::DummyRigctld>("cache_timeout=0");
    ASSERT_TRUE(behind_->ready() && reference_->ready()) << "rigctld does not listen";
    start_with(std::make_unique<NetRigDriver>("127.0.0.1", std::to_string(behind_->port())));
    ListenResult opened = RigctlServer::open("127.0.0.1:0");
    ASSERT_TRUE(opened) << opened.reason();
    server_ = std::move(*opened);
    const std::string& address = server_->address();
    meridan_ = connect_to(std::stoi(address.substr(address.rfind(':') + 1)));
    rigctld_ = connect_to(reference_->port());
    ASSERT_TRUE(meridan_.valid() && rigctld_.valid());
  }
  void TearDown() override {
    receiver_.reset();
    behind_.reset();
    reference_.reset();
    RigAppTest::TearDown();
  }

  // One pass of the program with its port served.
  void serve() {
    server_->serve(control_);
    pass();
  }
  // Sends `line` and returns the reply: what came until the peer was quiet for 150 ms.
  std::string ask(const UniqueFd& fd, const std::string& line, bool ours) {
    const std::string text = line + "\n";
    EXPECT_EQ(send(fd.get(), text.data(), text.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(text.size()));
    std::string reply;
    auto quiet_until = Clock::now() + 2s;
    while (Clock::now() < quiet_until) {
      if (ours) serve();
      pollfd p{fd.get(), POLLIN, 0};
      if (poll(&p, 1, 10) != 1) continue;
      char buffer[4096];
      const ssize_t n = recv(fd.get(), buffer, sizeof buffer, 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
      quiet_until = Clock::now() + 150ms;
    }
    return reply;
  }
  // The same line to both; the replies, MERIDAN's first.
  std::pair<std::string, std::string> both(const std::string& line) {
    return {ask(meridan_, line, true), ask(rigctld_, line, false)};
  }
  // Once the rig behind MERIDAN has taken what the passes wanted, passes with the port served
  // until MERIDAN shows the passband that rig has: its read-back has come in.
  void until_read_back() {
    settle();
    const std::string rig = testing::second_client(behind_->address(), "m");
    const std::string passband = rig.substr(rig.find('\n') + 1);
    const auto shown = [&] { return std::to_string(control_.passband_hz()) == passband; };
    passes_until([&] {
      server_->serve(control_);
      return shown();
    });
    ASSERT_TRUE(shown()) << "the rig's passband " << passband << " was never read back";
  }

  std::unique_ptr<testing::DummyRigctld> behind_;
  std::unique_ptr<testing::DummyRigctld> reference_;
  AppRigControl control_{app_};
  std::unique_ptr<RigctlServer> server_;
  UniqueFd meridan_;
  UniqueFd rigctld_;
};

// A reply of MERIDAN's that differs from rigctld's, and why; nullptr for rigctld's when its
// text is the dummy rig's own long list.
struct Difference {
  const char* line;
  const char* meridan;
  const char* rigctld;
};

constexpr Difference kDifferences[] = {
    // A receiver is never transmitting: MERIDAN answers PTT off, the dummy rig has no PTT.
    {"t", "0\n", "RPRT -11\n"},
    // rigctld adds a status line to this one reading; MERIDAN answers the value alone, as
    // every other normal-form reading and as the recorded clients read it.
    {"\\get_lock_mode", "0\n", "0\nRPRT 0\n"},
    // Only what MERIDAN can read and set: the AGC and Atten switches and the strength read
    // back, no functions, the modes of its buttons.
    {"l ?", "ATT AGC STRENGTH \n", nullptr},
    {"L ?", "ATT AGC \nRPRT 0\n", nullptr},
    {"u ?", "\n", nullptr},
    {"M ?", "AM CW USB LSB RTTY FM FAX \nRPRT 0\n",
     "AM CW USB LSB RTTY FM WFM CWR RTTYR \nRPRT 0\n"},
    // A mode without a button of its own is the button that stands for it; the passband is
    // what the rig reports for that button's mode and bandwidth button.
    {"m", "AM\n8000\n", "SAM\n0\n"},
    {"m", "FM\n15000\n", "WFM\n230000\n"},
    {"m", "USB\n2400\n", "PKTUSB\n0\n"},
    // M's passband is not taken: the bandwidth buttons choose it.
    {"m", "USB\n2400\n", "USB\n3000\n"},
    // Only the switches' values: AGC Off, Fast or Slow, the attenuator off or its one step.
    {"L AGC 6", "RPRT -1\n", "RPRT 0\n"},
    {"l AGC", "2\n", "6\n"},
    {"L ATT 20", "RPRT -1\n", "RPRT 0\n"},
    {"l ATT", "10\n", "20\n"},
    // Only what the receiver tunes (90 to 33 999 kHz).
    {"F 50000", "RPRT -1\n", "RPRT 0\n"},
    {"f", "7100000\n", "50000\n"},
    // MERIDAN describes itself.
    {"\\dump_caps", nullptr, nullptr},
};

TEST_F(PortBesideRigctldTest, RepliesDifferOnlyWhereListed) {
  settle();
  for (const char* line : {"F 7100000", "M USB 0", "L AGC 2", "L ATT 10"}) {
    const auto [ours, theirs] = both(line);
    EXPECT_EQ(ours, theirs) << line;
  }
  // The rig's normal passband, as rigctld gives for "M USB 0".
  click(196, 380);  // INTER
  until_read_back();
  // The levels set through the port are the switches, and reached the rig behind MERIDAN.
  EXPECT_EQ(testing::second_client(behind_->address(), "l AGC"), "2");
  EXPECT_EQ(testing::second_client(behind_->address(), "l ATT"), "10");
  const std::vector<std::string> lines = {"f",
                                          "m",
                                          "+m",
                                          "fmv",
                                          "\\get_vfo_info VFOA",
                                          "+\\get_vfo_info VFOA",
                                          "v",
                                          "l AGC",
                                          "+l AGC",
                                          "l ATT",
                                          "+l ATT",
                                          "t",
                                          "s",
                                          "+s",
                                          "j",
                                          "z",
                                          "\\chk_vfo",
                                          "\\get_powerstat",
                                          "\\get_lock_mode",
                                          "l ?",
                                          "L ?",
                                          "u ?",
                                          "M ?",
                                          "M SAM 0",
                                          "m",
                                          "M WFM 0",
                                          "m",
                                          "M PKTUSB 0",
                                          "m",
                                          "M USB 3000",
                                          "m",
                                          "L AGC 6",
                                          "l AGC",
                                          "L ATT 20",
                                          "l ATT",
                                          "F 50000",
                                          "f",
                                          "\\dump_caps"};
  std::size_t next = 0;  // the next listed difference
  for (const std::string& line : lines) {
    const auto [ours, theirs] = both(line);
    // A mode set reaches the rig behind MERIDAN and is read back before the next line.
    if (line.rfind("M ", 0) == 0 && line != "M ?") until_read_back();
    if (ours == theirs) continue;
    ASSERT_LT(next, std::size(kDifferences)) << line << ": " << ours << " | " << theirs;
    const Difference& d = kDifferences[next++];
    EXPECT_EQ(line, d.line) << ours << " | " << theirs;
    if (d.meridan) {
      EXPECT_EQ(ours, d.meridan) << line;
    }
    if (d.rigctld) {
      EXPECT_EQ(theirs, d.rigctld) << line;
    }
  }
  EXPECT_EQ(next, std::size(kDifferences)) << "a listed difference is gone";
  // The strength is the one MERIDAN's rig last reported, as rigctld gives its own: one
  // whole number of dB. The dummy rig's reading drifts with the time, so only the form is
  // compared.
  const auto [ours, theirs] = both("l STRENGTH");
  for (const std::string& reply : {ours, theirs}) {
    EXPECT_TRUE(std::regex_match(reply, std::regex("-?[0-9]+\n"))) << reply;
  }
}

}  // namespace
}  // namespace meridan
