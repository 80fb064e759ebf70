// Real rig programs for the backend's tests: a free TCP port, a server started by its pid and
// ended by it, and a client run to its end with its output.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

extern char** environ;

namespace meridan::testing {

// A port nobody listens on now (the system picks it).
inline int free_port() {
  const UniqueFd fd(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  bind(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd.get(), reinterpret_cast<sockaddr*>(&a), &size);
  return ntohs(a.sin_port);
}

inline bool port_open(int port) {
  const UniqueFd fd(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  return connect(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// A program started in the background, ended (SIGTERM, then SIGKILL) when this goes.
class Process {
 public:
  explicit Process(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0) ended_.reset(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
  }
  ~Process() { stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  bool running() const { return pid_ > 0; }
  // Waits at most `limit` for the process to end; true when it has (or never started). Without
  // the process's descriptor it waits the whole `limit`.
  bool ends_within(std::chrono::milliseconds limit) {
    pollfd p{ended_.get(), POLLIN, 0};
    return pid_ <= 0 || poll(&p, 1, static_cast<int>(limit.count())) == 1;
  }
  void stop() {
    if (pid_ <= 0) return;
    // A second for SIGTERM, then KILL.
    kill(pid_, SIGTERM);
    if (ended_.valid() && ends_within(std::chrono::milliseconds(1000)) &&
        waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  // The process's descriptor: it turns readable when the process ends.
  UniqueFd ended_;
};

// Waits at most `limit` until each of `paths` (in the directory `dir`) exists, woken by the
// directory's changes; true once they all do.
inline bool wait_for_paths(const std::string& dir, const std::vector<std::string>& paths,
                           std::chrono::milliseconds limit) {
  const UniqueFd watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!watch.valid() ||
      inotify_add_watch(watch.get(), dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    return false;
  }
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    bool all = true;
    for (const std::string& path : paths) all = all && access(path.c_str(), F_OK) == 0;
    if (all) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{watch.get(), POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) return false;
    char events[4096];
    while (read(watch.get(), events, sizeof events) > 0) {
    }
  }
}

// rigctld with the dummy rig on a free port of its own, ready for clients once ready() holds.
class DummyRigctld {
 public:
  // Nothing tells when rigctld starts to listen (a connect before then is refused at once), so
  // it is asked by a connect, again after a wait that doubles from 1 ms to 64 ms, for 10 s at
  // most; each wait is on the process's descriptor, so a rigctld that ends stops it at once.
  // `settings` are passed as rigctld's --set-conf (e.g. "cache_timeout=0": every reading is
  // the rig's own, not what rigctld last heard).
  explicit DummyRigctld(const std::string& settings = "")
      : port_(free_port()), process_(args(port_, settings)) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::chrono::milliseconds wait(1);
    while (!(ready_ = port_open(port_)) && std::chrono::steady_clock::now() < give_up) {
      if (process_.ends_within(wait)) break;
      wait = std::min(wait * 2, std::chrono::milliseconds(64));
    }
  }
  // Listening within the time allowed.
  bool ready() const { return ready_; }
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  void stop() { process_.stop(); }

 private:
  static std::vector<std::string> args(int port, const std::string& settings) {
    std::vector<std::string> args = {"/usr/bin/rigctld",  "-m", "1", "-T", "127.0.0.1", "-t",
                                     std::to_string(port)};
    if (!settings.empty()) args.push_back("--set-conf=" + settings);
    return args;
  }
  int port_;
  Process process_;
  bool ready_ = false;
};

// Runs `command` through the shell, bounded to 10 s; its standard output.
inline std::string run_command(const std::string& command) {
  std::string out;
  FILE* pipe = popen(("timeout 10 " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 512> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    out.append(buffer.data(), n);
  }
  pclose(pipe);
  return out;
}

// The rig as a second client reads it: `rigctl -m 2 -r ADDRESS ARGS`, trailing newline cut.
inline std::string second_client(const std::string& address, const std::string& args) {
  std::string out = run_command("/usr/bin/rigctl -m 2 -r " + address + " " + args);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace meridan::testing
