// A network rig that answers a setting with a line that is no reply of the protocol: MERIDAN
// says the reply could not be read, not that the receiver lacks the setting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/unique_fd.h"
#include "rig/net_rig_driver.h"
#include "rig/rig_receiver.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;

// A rigctl server on a port of its own for one client: `f` and `m` as a receiver on 7.1 MHz
// CW, every setting accepted, except that a mode is answered with a line of noise.
class NoisyModeServer {
 public:
  NoisyModeServer() : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(listener_.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener_.get(), 1) != 0 ||
        getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&a), &size) != 0) {
      return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~NoisyModeServer() {
    ::shutdown(listener_.get(), SHUT_RDWR);
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }

 private:
  void serve() {
    UniqueFd client(accept(listener_.get(), nullptr, nullptr));
    if (!client.valid()) return;
    client_ = client.get();
    std::string input;
    char buffer[512];
    for (;;) {
      const ssize_t n = ::recv(client.get(), buffer, sizeof buffer, 0);
      if (n <= 0) return;
      input.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
        const std::string line = input.substr(0, end);
        input.erase(0, end + 1);
        const std::string reply = line == "\\dump_state"   ? "0\n1\n2\ndone\n"
                                  : line == "f"            ? "7100000\n"
                                  : line == "m"            ? "CW\n500\n"
                                  : line.starts_with("M ") ? "Hello? ~~~\n"
                                                           : "RPRT 0\n";
        if (::send(client.get(), reply.data(), reply.size(), MSG_NOSIGNAL) < 0) return;
      }
    }
  }

  UniqueFd listener_;
  int port_ = 0;
  int client_ = -1;
  std::thread thread_;
};

class NetRigGarbageTest : public testing::ScratchDirectory {};

TEST_F(NetRigGarbageTest, AReplyOfNoiseIsSaidToBeUnreadable) {
  NoisyModeServer server;
  ASSERT_NE(server.port(), 0);
  RigReceiverSettings settings;
  settings.read_interval = 20ms;
  RigReceiver receiver(
      std::make_unique<NetRigDriver>("127.0.0.1", std::to_string(server.port()), 2000ms), settings);
  receiver.start();
  receiver.send("D1");
  receiver.commit();
  std::vector<std::string> said;
  // Connected and idle: the connection's message and the mode's are both waiting.
  ASSERT_TRUE(receiver.wait_idle(10s));
  for (const ReceiverReport& r : receiver.take_reports()) {
    if (r.kind == ReceiverReport::Kind::message) said.push_back(r.text);
  }
  ASSERT_EQ(said.size(), 2U);
  EXPECT_EQ(said[1], "The receiver's reply to the CW mode could not be read.");
}

}  // namespace
}  // namespace meridan
