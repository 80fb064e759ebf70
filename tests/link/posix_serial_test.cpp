// PosixSerialDevice on a real tty: a pseudo-terminal pair made by socat stands in for the
// receiver's adapter, linked as ./COM1 in a scratch directory.
#include "platform/posix_serial.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/scratch_directory.h"

extern char** environ;

namespace meridan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool on_path(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command, trailing newline removed.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    output += buffer.data();
  }
  ::pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// The output speed a tty is set to, as termios2 reports it (this sees BOTHER speeds too).
long tty_speed(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  termios2 tio{};
  const int got = ::ioctl(fd, TCGETS2, &tio);
  ::close(fd);
  return got == 0 ? static_cast<long>(tio.c_ospeed) : -1;
}

class PosixSerialTest : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    if (!on_path("socat")) GTEST_SKIP() << "socat is not installed";
    ScratchDirectory::SetUp();
    start_socat();
  }

  void TearDown() override {
    close_peer();
    stop_socat();
    if (!scratch_.empty()) ScratchDirectory::TearDown();
  }

  // Two linked ptys: COM1 for the device under test, peer for the receiver's side.
  void start_socat() {
    const std::string com = "pty,rawer,echo=0,link=" + (scratch_ / "COM1").string();
    const std::string peer = "pty,rawer,echo=0,link=" + (scratch_ / "peer").string();
    std::array<char*, 5> argv = {const_cast<char*>("socat"), const_cast<char*>("-d"),
                                 const_cast<char*>(com.c_str()), const_cast<char*>(peer.c_str()),
                                 nullptr};
    // socat's own notices (it says so when it is stopped) would only clutter the test log.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawnp(&socat_, "socat", &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!(fs::exists(scratch_ / "COM1") && fs::exists(scratch_ / "peer"))) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "socat made no ptys";
      std::this_thread::sleep_for(10ms);
    }
    peer_ = ::open((scratch_ / "peer").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(peer_, 0);
  }

  void stop_socat() {
    if (socat_ <= 0) return;
    ::kill(socat_, SIGTERM);
    ::waitpid(socat_, nullptr, 0);
    socat_ = 0;
  }

  void close_peer() {
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
  }

  // Reads from the peer until `count` bytes came or a second passed.
  std::string read_peer(std::size_t count) {
    std::string bytes;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{peer_, POLLIN, 0};
      if (::poll(&ready, 1, 50) <= 0) continue;
      std::array<char, 256> buffer{};
      const ssize_t got = ::read(peer_, buffer.data(), buffer.size());
      if (got > 0) bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
  }

  pid_t socat_ = 0;
  int peer_ = -1;
  std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
  PosixSerialDevice::TimeSource clock_ = [this] { return now_; };
};

TEST_F(PosixSerialTest, MapsComToLocalLinkElseTtyS) {
  EXPECT_EQ(serial_device_path(1), "./COM1");
  EXPECT_EQ(serial_device_path(3), "/dev/ttyS2");
}

TEST_F(PosixSerialTest, WritesReachTheOtherEndAtTheAskedSpeed) {
  // 1001 bit/s has no B constant: the divisor's speed for baud=1000.
  for (long speed : {1200L, 9600L, 1001L}) {
    PosixSerialDevice device(clock_);
    const SerialOpening result = device.open(1, speed);
    ASSERT_TRUE(result) << result.reason();
    EXPECT_EQ(result->device, "./COM1");
    EXPECT_EQ(device.write("F00113000"), SerialWriteStatus::sent);
    EXPECT_EQ(device.write("G0"), SerialWriteStatus::sent);
    EXPECT_EQ(read_peer(11), "F00113000G0");
    if (::geteuid() == 0) {  // others are kept out of the port while it is held
      EXPECT_EQ(tty_speed("COM1"), speed);
      // stty knows only the B constants; it must agree on those.
      if (speed != 1001) {
        EXPECT_EQ(run("stty -F " + (scratch_ / "COM1").string() + " speed"), std::to_string(speed));
      }
    }
  }
}

TEST_F(PosixSerialTest, SecondOpenerFindsThePortBusy) {
  PosixSerialDevice first(clock_);
  ASSERT_TRUE(first.open(1, 1200));
  PosixSerialDevice second(clock_);
  const SerialOpening taken = second.open(1, 1200);
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.code().kind, SerialOpenFailure::busy);
}

TEST_F(PosixSerialTest, MissingDeviceOrPlainFileIsRefused) {
  PosixSerialDevice device(clock_);
  fs::create_symlink(scratch_ / "nothing-here", scratch_ / "COM2");
  const SerialOpening result = device.open(2, 1200);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.code().kind, SerialOpenFailure::not_found);
  EXPECT_EQ(result.code().device, "./COM2");
  // A plain file is no serial port.
  std::fclose(std::fopen("COM3", "w"));
  const SerialOpening file = device.open(3, 1200);
  ASSERT_FALSE(file);
  EXPECT_EQ(file.code().kind, SerialOpenFailure::failed);
  EXPECT_EQ(file.reason(), "not a serial device");
}

TEST_F(PosixSerialTest, VanishedDeviceIsLostWithoutHangAndRestoredWhenBack) {
  PosixSerialDevice device(clock_);
  ASSERT_TRUE(device.open(1, 9600));
  ASSERT_EQ(device.write("H1"), SerialWriteStatus::sent);
  close_peer();
  stop_socat();

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(device.write("F00113000"), SerialWriteStatus::lost);
  EXPECT_EQ(device.write("D4"), SerialWriteStatus::lost);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);

  start_socat();
  // Within the second after the failure the device is not even tried.
  now_ += 500ms;
  EXPECT_EQ(device.write("D4"), SerialWriteStatus::lost);
  now_ += 600ms;
  EXPECT_EQ(device.write("D3"), SerialWriteStatus::restored);
  EXPECT_EQ(device.write("B1"), SerialWriteStatus::sent);
  EXPECT_EQ(read_peer(4), "D3B1");
}

// The far end stops reading (socat suspended, as a receiver that hangs): the write gives up
// after the time limit, later ones return at once, and when the line moves again nothing
// that went out is cut: the line carries whole commands and then the next one.
TEST_F(PosixSerialTest, StalledLineTimesOutAndNoCommandIsCut) {
  PosixSerialDevice device(clock_);
  ASSERT_TRUE(device.open(1, 115200));
  ::kill(socat_, SIGSTOP);
  // Whatever the assertions do, socat runs again at the end, so that TearDown can stop it.
  struct Resume {
    pid_t socat;
    ~Resume() { ::kill(socat, SIGCONT); }
  } resume{socat_};
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += "F00113000";
  using Clock = std::chrono::steady_clock;
  std::size_t sent = 0;
  SerialWriteStatus status = SerialWriteStatus::sent;
  auto started = Clock::now();
  while (sent < (4u << 20) && (status = device.write(hundred)) == SerialWriteStatus::sent) {
    sent += hundred.size();
    started = Clock::now();
  }
  if (status == SerialWriteStatus::lost) {
    // "Lost" is the right answer only when the far end is really gone: socat ended by itself.
    int socat_status = 0;
    ASSERT_EQ(::waitpid(socat_, &socat_status, WNOHANG), socat_)
        << "a stopped line was reported lost after " << sent << " bytes";
    socat_ = 0;
    GTEST_SKIP() << "socat ended by itself (status " << socat_status << ") after " << sent
                 << " bytes; the stall could not be tried";
  }
  ASSERT_EQ(status, SerialWriteStatus::stalled) << sent << " bytes went out";
  const auto stall = Clock::now() - started;
  started = Clock::now();
  const SerialWriteStatus again = device.write("D2");
  const auto quick = Clock::now() - started;
  EXPECT_EQ(again, SerialWriteStatus::stalled);
  const auto ms = [](auto duration) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
  };
  std::printf("stalled after %zu bytes; the stalled write took %lld ms, the next one %lld ms\n",
              sent, ms(stall), ms(quick));
  EXPECT_LT(quick, PosixSerialDevice::kWriteTimeout);
  ::kill(socat_, SIGCONT);

  // The line moves again: what it holds is read, then the next command goes out whole.
  std::string line;
  for (std::string got; !(got = read_peer(1 << 20)).empty();) line += got;
  EXPECT_EQ(device.write("D3"), SerialWriteStatus::restored);
  // It follows the rest of the command the stalled line had cut.
  for (std::string got; !line.ends_with("D3") && !(got = read_peer(1 << 20)).empty();) line += got;
  ASSERT_TRUE(line.ends_with("D3"));
  std::string whole;
  while (whole.size() + 2 < line.size()) whole += "F00113000";
  EXPECT_EQ(line, whole + "D3");
  EXPECT_EQ(device.write("B1"), SerialWriteStatus::sent);
}

// Writing without waiting on a line whose far end stopped: the write returns at once, the
// line is not free, a stall is said once after the time limit, and when the line moves again
// it is said as restored and every byte arrives, in order.
TEST_F(PosixSerialTest, WithoutWaitingAStalledLineIsSaidOnceAndLosesNothing) {
  PosixSerialDevice device(clock_);
  // Fast, so that the time the bytes take by the speed is short beside the stall.
  ASSERT_TRUE(device.open(1, 4'000'000));
  ::kill(socat_, SIGSTOP);
  struct Resume {
    pid_t socat;
    ~Resume() { ::kill(socat, SIGCONT); }
  } resume{socat_};
  std::string bytes;
  for (int i = 0; bytes.size() < (192u << 10); ++i) bytes += "F" + std::to_string(10000000 + i);
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  ASSERT_EQ(device.start_write(bytes), SerialWriteStatus::sent);
  EXPECT_LT(Clock::now() - started, 1s);
  int stalls = 0;
  while (Clock::now() - started < PosixSerialDevice::kWriteTimeout + 1s) {
    const SerialLineState line = device.line_state(true);
    EXPECT_FALSE(line.free);
    if (line.news == SerialWriteStatus::stalled) ++stalls;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(stalls, 1);
  ::kill(socat_, SIGCONT);
  std::string line;
  bool restored = false;
  for (const auto until = Clock::now() + 10s; Clock::now() < until;) {
    pollfd ready{peer_, POLLIN, 0};
    if (::poll(&ready, 1, 10) > 0) {
      std::array<char, 65536> buffer{};
      const ssize_t got = ::read(peer_, buffer.data(), buffer.size());
      if (got > 0) line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    const SerialLineState state = device.line_state(true);
    restored = restored || state.news == SerialWriteStatus::restored;
    ASSERT_NE(state.news, SerialWriteStatus::lost) << line.size() << " bytes came";
    if (state.free && line.size() >= bytes.size()) break;
  }
  EXPECT_TRUE(restored);
  EXPECT_EQ(line.size(), bytes.size());
  EXPECT_TRUE(line == bytes);
}

}  // namespace
}  // namespace meridan
