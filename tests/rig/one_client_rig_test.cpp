// A network rig that answers \get_lock_mode with an error and serves one client at a time, as
// an SDR program's remote control does: a mode still reaches it, and when another client
// takes the port the backend connects again instead of stalling. One that never answers the
// level commands keeps its connection and loses only those features.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "rig/hamlib_driver.h"
#include "rig/net_rig_driver.h"
#include "rig/rig_receiver.h"
#include "rig_process.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

constexpr const char* kServer = MERIDAN_TEST_DATA "/gqrx_like_server.py";

class OneClientRigTest : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    ScratchDirectory::SetUp();
    Strings args{"/usr/bin/python3", kServer, "port", "server.log"};
    for (const std::string& a : server_options()) args.push_back(a);
    server_ = std::make_unique<testing::Process>(args);
    // The server writes the port to a file of its own and renames it "port".
    ASSERT_TRUE(testing::wait_for_paths(".", {"port"}, 4000ms)) << "the server did not start";
    port_ = testing::read_file("port");
    ASSERT_FALSE(port_.empty());
    RigReceiverSettings settings;
    settings.retry_interval = 100ms;
    receiver_ = std::make_unique<RigReceiver>(
        std::make_unique<NetRigDriver>("127.0.0.1", port_, 1000ms), settings);
  }
  virtual Strings server_options() const { return {}; }
  void TearDown() override {
    receiver_.reset();
    server_.reset();
    ScratchDirectory::TearDown();
  }
  void send(const Strings& commands) {
    for (const std::string& c : commands) receiver_->send(c);
    receiver_->commit();
    ASSERT_TRUE(receiver_->wait_idle(10s));
  }
  // The lines the server got on connection `n`.
  Strings lines_of(int n) {
    std::istringstream in(testing::read_file("server.log"));
    Strings out;
    const std::string prefix = std::to_string(n) + " ";
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    }
    return out;
  }
  static bool holds(const Strings& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::unique_ptr<testing::Process> server_;
  std::string port_;
  std::unique_ptr<RigReceiver> receiver_;
};

TEST_F(OneClientRigTest, AModeReachesItAndATakenPortIsConnectedAgain) {
  receiver_->start();
  send({"D2", "B1"});
  Strings first = lines_of(1);
  EXPECT_TRUE(holds(first, "M USB 2400")) << testing::read_file("server.log");
  EXPECT_FALSE(holds(first, "\\get_lock_mode"));

  // Another program takes the port and tunes; this backend's connection is dropped.
  {
    const std::string reply = testing::run_command(
        "python3 -c 'import socket,sys; s=socket.create_connection((\"127.0.0.1\"," + port_ +
        ")); s.sendall(b\"F 9410000\\n\"); print(s.recv(100).decode().strip())'");
    EXPECT_EQ(reply, "RPRT 0\n");
  }
  // Connected again within a few retries, the backend goes on working.
  std::vector<ReceiverReport> reports;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (lines_of(3).empty() && std::chrono::steady_clock::now() < end) {
    // Each report (the loss, the new connection) wakes the descriptor.
    pollfd wake{receiver_->wake_fd(), POLLIN, 0};
    ::poll(&wake, 1, 100);
    for (ReceiverReport& r : receiver_->take_reports()) reports.push_back(std::move(r));
  }
  ASSERT_FALSE(lines_of(3).empty()) << "no new connection";
  send({"D3"});
  EXPECT_TRUE(holds(lines_of(3), "M LSB 2400")) << testing::read_file("server.log");
  // The loss is reported before the new connection is made, but may have come after the
  // loop's last look.
  for (ReceiverReport& r : receiver_->take_reports()) reports.push_back(std::move(r));
  Strings said;
  for (const ReceiverReport& r : reports) {
    if (r.kind == ReceiverReport::Kind::message) said.push_back(r.text.substr(0, 14));
  }
  EXPECT_TRUE(holds(said, "Receiver lost:")) << said.size();
}

class DeafToLevelsRigTest : public OneClientRigTest {
 protected:
  Strings server_options() const override { return {"--deaf", "L"}; }

  // The program's settings sent through `driver`, then what it said over three seconds: one
  // connection, each level asked once, the later frequency still sent.
  void check_levels_missing(std::unique_ptr<RigDriver> driver) {
    RigReceiverSettings settings;
    settings.retry_interval = 100ms;
    receiver_ = std::make_unique<RigReceiver>(std::move(driver), settings);
    receiver_->start();
    send({"F00710000", "G1", "A1"});
    // Switched again: a feature that did not answer is not tried again.
    send({"G0", "A0"});
    send({"F00941000"});
    // send() waited for the rig to be connected and idle: everything said is waiting, and a
    // rig taken for lost would have been connected again (connection 2) by then.
    const std::vector<ReceiverReport> reports = receiver_->take_reports();
    Strings said;
    for (const ReceiverReport& r : reports) {
      if (r.kind == ReceiverReport::Kind::message) said.push_back(r.text.substr(0, 50));
    }
    EXPECT_EQ(said, (Strings{"Receiver connected: " + said.front().substr(20),
                             "This receiver does not answer AGC commands.",
                             "This receiver does not answer attenuator commands."}));
    EXPECT_TRUE(lines_of(2).empty()) << testing::read_file("server.log");
    const Strings first = lines_of(1);
    Strings levels;
    for (const std::string& l : first) {
      if (l.rfind("L ", 0) == 0 || l.rfind("\\set_level", 0) == 0) levels.push_back(l);
    }
    EXPECT_EQ(levels.size(), 2u) << testing::read_file("server.log");
    EXPECT_NE(std::find_if(first.begin(), first.end(),
                           [](const std::string& l) { return l.rfind("F 9410000", 0) == 0; }),
              first.end())
        << testing::read_file("server.log");
  }
};

TEST_F(DeafToLevelsRigTest, UnansweredLevelsAreMissingFeaturesNotALostReceiver) {
  check_levels_missing(std::make_unique<NetRigDriver>("127.0.0.1", port_, 1000ms));
}

TEST_F(DeafToLevelsRigTest, SoThroughTheRigLibrarysNetworkModel) {
  check_levels_missing(std::make_unique<HamlibDriver>(
      HamlibRigSetup{2, "127.0.0.1:" + port_, "", {"timeout=1000", "retry=0"}}));
}

}  // namespace
}  // namespace meridan
