// The receiver's adapter vanishes in the middle of a drag on the range bar: the program goes
// on without hanging, says so on the message line, and sends again once the device is back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "hostile_support.h"
#include "platform/posix_serial.h"

extern char** environ;

namespace meridan::hostile {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kLost = "Serial port failed: the receiver gets no commands.";
constexpr std::string_view kBack = "Serial port back: the receiver gets commands again.";

class SerialUnplug : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    if (std::system("command -v socat >/dev/null 2>&1") != 0) GTEST_SKIP() << "no socat";
    start_socat();
  }
  void TearDown() override {
    stop_socat(SIGTERM);
    ScratchDirectory::TearDown();
  }

  // COM1 is the program's side of a pty pair, peer the receiver's.
  void start_socat() {
    fs::remove("COM1");  // a link a killed socat left behind
    fs::remove("peer");
    std::array<char*, 5> argv = {const_cast<char*>("socat"), const_cast<char*>("-d"),
                                 const_cast<char*>("pty,rawer,echo=0,link=COM1"),
                                 const_cast<char*>("pty,rawer,echo=0,link=peer"), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(::posix_spawnp(&socat_, "socat", &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!(fs::exists("COM1") && fs::exists("peer"))) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "socat made no ptys";
      std::this_thread::sleep_for(10ms);
    }
    peer_ = ::open("peer", O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer_, 0);
  }

  // SIGKILL is the adapter pulled out: no goodbye, the pty pair just goes.
  void stop_socat(int signal) {
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
    if (socat_ <= 0) return;
    ::kill(socat_, signal);
    ::waitpid(socat_, nullptr, 0);
    socat_ = 0;
  }

  std::string read_peer() {
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{peer_, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      std::array<char, 4096> buffer{};
      const ssize_t got = ::read(peer_, buffer.data(), buffer.size());
      if (got > 0) bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
  }

  // One drag step along the range bar with the left button held down.
  static void drag_to(Session& session, int x) {
    session.headless().move(x, 100);
    ASSERT_TRUE(session.app().pass());
  }

  // The line at 1200 bit/s takes a drag's commands more slowly than passes come: passes go on
  // until what waits for the line has gone out, as the window's waits between passes do.
  static void settle(Session& session) {
    while (const auto wake = session.app().line_wake()) {
      std::this_thread::sleep_until(*wake);
      ASSERT_TRUE(session.app().pass());
    }
  }

  pid_t socat_ = 0;
  int peer_ = -1;
};

TEST_F(SerialUnplug, DragGoesOnWithoutHangAndResumesWhenTheDeviceIsBack) {
  PosixSerialDevice device;
  Session session(&device);
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  session.headless().move(100, 100);
  session.headless().press_button(0);
  for (int x = 100; x < 110; ++x) drag_to(session, x);
  settle(session);
  EXPECT_TRUE(read_peer().ends_with("F00109000"));  // column 109 of range 1: 1090 kHz

  stop_socat(SIGKILL);
  const auto unplugged = std::chrono::steady_clock::now();
  for (int x = 110; x < 160; ++x) drag_to(session, x);
  EXPECT_LT(std::chrono::steady_clock::now() - unplugged, 3s);
  EXPECT_EQ(session.message_line(), kLost);
  // The drag still tunes: the readout and slot F follow the pointer.
  EXPECT_EQ(session.app().tuned_khz(), 1590.0);

  start_socat();
  std::this_thread::sleep_for(1100ms);  // the device is tried again once a second
  drag_to(session, 160);
  EXPECT_EQ(session.message_line(), kBack);
  EXPECT_EQ(read_peer(), "F00160000");
  session.headless().release_button(0);
  ASSERT_TRUE(session.app().pass());
}

}  // namespace
}  // namespace meridan::hostile
