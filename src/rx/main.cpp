// meridan-rx: a stand-in receiver on a pseudo-terminal that prints what it is told to do.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_info.h"
#include "platform/unique_fd.h"
#include "rx/command_decoder.h"
#include "rx/monitor_lines.h"
#include "rx/pty_link.h"

namespace {

constexpr std::string_view kUsage =
    "usage: meridan-rx [LINK]\n"
    "       meridan-rx --help | --version\n"
    "Makes LINK (default COM1) a serial port whose receiver prints every command.\n"
    "\n"
    "  --help     print this text\n"
    "  --version  print the version\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (meridan::answered_info_option(argc, argv, "meridan-rx", kUsage, std::cout)) return 0;
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) return usage();
  const std::string link_name = argc == 2 ? argv[1] : "COM1";

  // SIGINT and SIGTERM arrive as readable data, so the loop ends cleanly and the link goes.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGHUP);
  if (sigprocmask(SIG_BLOCK, &stop_signals, nullptr) != 0) return 1;
  const meridan::UniqueFd signals(signalfd(-1, &stop_signals, SFD_CLOEXEC));
  if (!signals.valid()) {
    std::cerr << "meridan-rx: " << std::strerror(errno) << "\n";
    return 1;
  }

  meridan::PtyLink pty;
  const meridan::PtyOpening opening = pty.open(link_name);
  if (opening.status == meridan::PtyStatus::failed) {
    std::cerr << "meridan-rx: " << opening.reason << "\n";
    return 1;
  }
  std::cout << link_name << " \u2192 " << pty.slave_name() << ": receiver listening" << std::endl;

  meridan::CommandDecoder decoder;
  meridan::MonitorLines lines;
  const auto print = [](const std::vector<std::string>& out) {
    for (const std::string& line : out) std::cout << line << "\n";
    std::cout.flush();
  };
  // Re-sent settings collected for a line are printed once the line has been quiet this long.
  constexpr int kQuietMs = 150;
  pollfd fds[2] = {{pty.master(), POLLIN, 0}, {signals.get(), POLLIN, 0}};
  int status = 0;
  for (;;) {
    const int ready = poll(fds, 2, lines.pending() ? kQuietMs : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      status = 1;
      break;
    }
    if (ready == 0) {
      print(lines.flush());
      continue;
    }
    if (fds[1].revents != 0) break;
    if (fds[0].revents & POLLIN) {
      char buffer[256];
      const ssize_t got = read(pty.master(), buffer, sizeof buffer);
      if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
        status = 1;
        break;
      }
      if (got > 0) {
        for (const meridan::DecodedCommand& decoded :
             decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)))) {
          print(lines.add(decoded));
        }
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR)) {
      // Cannot happen while the slave is held open; wait instead of spinning if it does.
      poll(&fds[1], 1, 100);
    }
  }
  print(lines.flush());
  return status;
}
