// The network port against the protocol's own command-line client, as a logger would use it.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "fake_rig.h"
#include "gtest/gtest.h"
#include "platform/unique_fd.h"
#include "rigctl/rigctl_server.h"

// Runs the installed rigctl program as a child process against a port served in the same thread,
// and compares what it prints and what reached the receiver state with the expected values. The
// fixture opens the server on loopback and skips the test when the program is absent. A test hands
// its commands to run_client, which spawns the child and then alternates serving the port with
// reading the child's output. Serving has to go on while the child runs, because the child waits
// for replies that this thread alone can give.
extern char** environ;

namespace meridan {
namespace {

constexpr const char* kClient = "/usr/bin/rigctl";

struct ClientRun {
  // The raw status from waitpid, so 0 means a normal exit with code 0.
  int status = -1;
  std::string output;
};

// Runs the client with `args` while serving the port in this thread; bounded to 20 s.
ClientRun run_client(RigctlServer& server, FakeRig& rig, const std::vector<std::string>& args) {
  int pipe_fds[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the child, except for the copies made on 1 and 2,
  // which do not inherit the flag. Sharing one pipe puts the client's error text among its output.
  EXPECT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
  const UniqueFd output(pipe_fds[0]);
  UniqueFd client_output(pipe_fds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  // Model 2 is Hamlib's network backend, which speaks the rigctld protocol to the address after
  // -r.
  std::vector<std::string> full{kClient, "-m", "2", "-r", server.address()};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `full`, which must stay unchanged until the spawn has
  // returned.
  for (std::string& arg : full) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, kClient, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, the child holds the write end and its exit can end the pipe.
  client_output.reset();
  // A blocking read would stop the serving that the child is waiting for.
  fcntl(output.get(), F_SETFL, O_NONBLOCK);

  ClientRun run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool exited = false;
  while (std::chrono::steady_clock::now() < deadline) {
    server.serve(rig);
    std::vector<pollfd> watched{{output.get(), POLLIN, 0}};
    for (int fd : server.wait_fds()) watched.push_back({fd, POLLIN, 0});
    // The 20 ms limit lets the loop notice an exit or the deadline when no descriptor wakes it.
    poll(watched.data(), watched.size(), 20);
    char buffer[4096];
    for (ssize_t n; (n = read(output.get(), buffer, sizeof buffer)) > 0;) {
      run.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (!exited && waitpid(pid, &run.status, WNOHANG) == pid) exited = true;
    if (exited) break;
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
    ADD_FAILURE() << "client did not finish: " << run.output;
  }
  for (char buffer[4096]; read(output.get(), buffer, sizeof buffer) > 0;) {
  }
  return run;
}

class HamlibClient : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kClient, X_OK) != 0) GTEST_SKIP() << kClient << " is not installed";
    // Port 0 lets the system choose a free port; server.address() gives the client the real one.
    ListenResult opened = RigctlServer::open("127.0.0.1:0");
    ASSERT_TRUE(opened) << opened.reason();
    server = std::move(*opened);
  }
  std::unique_ptr<RigctlServer> server;
  FakeRig rig;
};

TEST_F(HamlibClient, ReadsFrequencyModeAndVfo) {
  ClientRun run = run_client(*server, rig, {"f", "m", "v", "t"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "9650000\nAM\n0\nVFOA\n0\n");
}

TEST_F(HamlibClient, SetsFrequencyAndModeAndReadsThemBack) {
  // M takes a mode and a passband, so the "0" after USB belongs to it and the next command is f.
  ClientRun run = run_client(*server, rig, {"F", "7100000", "M", "USB", "0", "f", "m"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "7100000\nUSB\n0\n");
  EXPECT_EQ(rig.set_calls, std::vector<long long>{7100000});
  EXPECT_EQ(rig.mode_calls, std::vector<int>{3});
}

TEST_F(HamlibClient, RefusedFrequencyIsReportedAndNothingChanges) {
  ClientRun run = run_client(*server, rig, {"F", "50000", "f"});
  // 50000 lies below the fake's lower limit of 90000. The client goes on to f after the error,
  // which shows the old frequency.
  EXPECT_NE(run.output.find("Invalid parameter"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("9650000"), std::string::npos) << run.output;
  EXPECT_EQ(rig.hz, 9650000);
}

// The levels the port announces are the ones the client lets its user read and set.
TEST_F(HamlibClient, ReadsAndSetsTheAgcAndAttenuatorLevels) {
  rig.passband = 2400;
  ClientRun run =
      run_client(*server, rig, {"l", "AGC", "L", "AGC", "2", "L", "ATT", "10", "l", "ATT", "m"});
  EXPECT_EQ(run.status, 0);
  // The settings print nothing. The fake starts with AGC state 1, read as level 3; the attenuator
  // is then on, read as 10; m gives the mode and the passband.
  EXPECT_EQ(run.output, "3\n10\nAM\n2400\n");
  EXPECT_EQ(rig.agc_state, 2);  // Fast
  EXPECT_TRUE(rig.attenuator);
}

// The strength is announced as a level the client may read (not set).
TEST_F(HamlibClient, ReadsTheStrength) {
  rig.strength = -17;
  ClientRun run = run_client(*server, rig, {"l", "STRENGTH"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "-17\n");
}

TEST_F(HamlibClient, CapabilitiesDescribeTheReceiver) {
  ClientRun run = run_client(*server, rig, {"1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("FAX"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace meridan
