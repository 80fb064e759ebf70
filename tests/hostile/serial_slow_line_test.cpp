// A receiver on a slow line (a pty read at 120 bytes a second, as 1200 bit/s carries them):
// the passes never wait for it, a drag's frequencies that the line could not take yet give
// way to the newest, and every other command, a store's whole sequence among them, goes out
// once, in the order given; EXIT sends what still waits.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "hostile_support.h"
#include "platform/posix_serial.h"
#include "support/slow_pty.h"

namespace meridan::hostile {
namespace {

using namespace std::chrono_literals;

constexpr At kUsb{73, 340};
constexpr At kChanSto{300, 382};

// The commands of a line: a letter and its digits (eight for F, three for C, else one).
std::vector<std::string> commands_of(const std::string& line) {
  std::vector<std::string> commands;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t digits = line[at] == 'F' ? 8 : line[at] == 'C' ? 3 : 1;
    commands.push_back(line.substr(at, 1 + digits));
    at += 1 + digits;
  }
  return commands;
}

using SlowLine = ScratchDirectory;

TEST_F(SlowLine, NewerLoneFrequenciesReplaceWaitingOnesAndEveryOtherCommandKeepsItsPlace) {
  testing::SlowPty pty(120.0);
  ASSERT_TRUE(pty.open("COM1"));
  PosixSerialDevice device;
  Session session(&device);
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  // Start-up's commands go out first, the passes coming as the window's would.
  std::size_t seen = 0;
  for (auto quiet_since = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - quiet_since < 300ms;) {
    ASSERT_TRUE(session.app().pass());
    std::this_thread::sleep_for(10ms);
    if (const std::size_t now_seen = pty.bytes().size(); now_seen != seen) {
      seen = now_seen;
      quiet_since = std::chrono::steady_clock::now();
    }
  }
  const auto before = std::chrono::steady_clock::now();
  const auto drag = [&](int from, int to) {
    session.headless().move(from, 100);
    session.headless().press_button(0);
    for (int x = from; x <= to; ++x) {
      session.headless().move(x, 100);
      ASSERT_TRUE(session.app().pass());
    }
    session.headless().release_button(0);
    ASSERT_TRUE(session.app().pass());
  };
  drag(100, 110);
  ASSERT_TRUE(session.click(kUsb));
  drag(120, 125);
  ASSERT_TRUE(session.type_and_click("7", kChanSto));
  drag(130, 131);
  session.click(kExit);
  ASSERT_TRUE(session.app().ended());
  pty.wait_quiet(500ms, 10s);
  const std::string line = pty.bytes_since(before);
  SCOPED_TRACE(line);
  std::printf("line: %s\n", line.c_str());

  // The store's sequence whole, with the frequency of its moment; the mode before it.
  const std::string store = "C007A0B0D2F00125000G0I0E1";
  const std::size_t at = line.find(store);
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::string> before_store = commands_of(line.substr(0, at));
  const std::vector<std::string> after_store = commands_of(line.substr(at + store.size()));
  // After it only the drag's last frequency.
  EXPECT_EQ(after_store, std::vector<std::string>{"F00131000"});
  // Before it: frequencies of the first drag (the first at once, the line being free), USB,
  // frequencies of the second, in that order, far fewer than the passes that sent them.
  int frequencies = 0;
  bool usb = false;
  int last_khz = 0;
  for (const std::string& command : before_store) {
    if (command == "D2") {
      EXPECT_FALSE(usb);
      usb = true;
      continue;
    }
    ASSERT_EQ(command.front(), 'F') << command;
    const int khz = std::stoi(command.substr(1)) / 100;
    EXPECT_GT(khz, last_khz);
    EXPECT_TRUE(usb ? khz >= 1200 && khz <= 1250 : khz >= 1000 && khz <= 1100) << command;
    last_khz = khz;
    ++frequencies;
  }
  EXPECT_TRUE(usb);
  EXPECT_EQ(before_store.front(), "F00100000");
  EXPECT_LE(frequencies, 5) << "the 17 frequencies of the drags went out one by one";
}

}  // namespace
}  // namespace meridan::hostile
