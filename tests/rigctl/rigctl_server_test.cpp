// The network port over real loopback sockets: answers, limits and clients that misbehave.
#include "rigctl/rigctl_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fake_rig.h"
#include "gtest/gtest.h"
#include "platform/unique_fd.h"
#include "rigctl/cross_protocol.h"

namespace meridan {
namespace {

// A client socket; closes itself.
class Peer {
 public:
  // The kernel completes a loopback connect from the listen queue, before the server has accepted
  // it. That lets client and server share one thread, but a successful connect does not yet mean
  // that the server has taken the client.
  explicit Peer(int port) {
    fd_.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }

  bool connected() const { return connected_; }
  void send_text(std::string_view text) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // whole test program.
    ASSERT_EQ(::send(fd_.get(), text.data(), text.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(text.size()));
  }
  void close() { fd_.reset(); }
  int fd() const { return fd_.get(); }

 private:
  UniqueFd fd_;
  bool connected_ = false;
};

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system picks the port, so tests need no fixed number and read it from server->port().
    ListenResult opened = RigctlServer::open("127.0.0.1:0");
    ASSERT_TRUE(opened) << opened.reason();
    server = std::move(*opened);
  }

  // Serves until `peer` has received `wanted` bytes or its connection ends; at most 2 s.
  std::string exchange(Peer& peer, std::size_t wanted) {
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // `wanted` ends the wait but does not cap the result: one read can bring more. A caller that
    // asks for more than it expects waits until the connection closes, or for the full 2 s.
    while (got.size() < wanted && std::chrono::steady_clock::now() < deadline) {
      server->serve(rig);
      pollfd watched{peer.fd(), POLLIN, 0};
      if (poll(&watched, 1, 5) <= 0) continue;
      char buffer[4096];
      ssize_t n = recv(peer.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
      // A closed or failed connection returns what came before it, so the caller's comparison
      // shows the missing part.
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Serves until the server has closed `peer`'s connection; false after 2 s.
  bool closed_by_server(Peer& peer) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      server->serve(rig);
      char buffer[4096];
      ssize_t n = recv(peer.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
      // A reset counts as closed as well: the kernel sends one when a socket is closed with unread
      // input. Bytes that arrive before the end are thrown away.
      if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
      // Polling no descriptors is a plain 5 ms sleep, which keeps the loop from spinning.
      if (n < 0) poll(nullptr, 0, 5);
    }
    return false;
  }

  // Twenty passes with 2 ms between them, about 40 ms in all, so that the server can accept
  // connections, read input and notice closed clients.
  void serve_a_while() {
    for (int i = 0; i < 20; ++i) {
      server->serve(rig);
      poll(nullptr, 0, 2);
    }
  }

  std::unique_ptr<RigctlServer> server;
  FakeRig rig;
};

TEST_F(ServerTest, AnswersLinesSplitAcrossWritesAndSeveralInOneWrite) {
  Peer peer(server->port());
  ASSERT_TRUE(peer.connected());
  peer.send_text("F 71");
  // Makes the server read the first half by itself. Without this both writes could arrive together
  // and nothing would be split.
  serve_a_while();
  peer.send_text("00000\r\nf\nm\n");
  EXPECT_EQ(exchange(peer, 19), "RPRT 0\n7100000\nAM\n0\n");
  EXPECT_EQ(rig.hz, 7100000);
}

TEST_F(ServerTest, QuitClosesThatClientAfterItsReply) {
  Peer peer(server->port());
  peer.send_text("q\nf\n");
  // Asks for far more than the 7 bytes expected, so the wait ends with the close and an answer to
  // the f after q would be seen.
  EXPECT_EQ(exchange(peer, 100), "RPRT 0\n");
  EXPECT_TRUE(closed_by_server(peer));
  EXPECT_EQ(server->client_count(), 0u);
}

TEST_F(ServerTest, EightClientsAreServedAndTheNinthIsRefused) {
  std::vector<std::unique_ptr<Peer>> peers;
  for (std::size_t i = 0; i < RigctlServer::kMaxClients; ++i) {
    peers.push_back(std::make_unique<Peer>(server->port()));
    // Lets the server take each client before the next one connects, so that client_count() is
    // settled when it is checked.
    serve_a_while();
  }
  EXPECT_EQ(server->client_count(), RigctlServer::kMaxClients);
  // Connecting still succeeds, since the kernel does it; the refusal is the server closing the
  // connection at once.
  Peer ninth(server->port());
  EXPECT_TRUE(closed_by_server(ninth));
  EXPECT_EQ(server->client_count(), RigctlServer::kMaxClients);
  for (auto& peer : peers) {
    peer->send_text("f\n");
    EXPECT_EQ(exchange(*peer, 8), "9650000\n");
  }
  // A place that comes free is taken by the next client.
  peers[0]->close();
  // The server has to notice the closed client before its place is free.
  serve_a_while();
  Peer next(server->port());
  next.send_text("f\n");
  EXPECT_EQ(exchange(next, 8), "9650000\n");
}

TEST_F(ServerTest, FaultyInputClosesThatClientAlone) {
  const std::string long_line(RigctlServer::kMaxLine + 1, 'f');
  // The first and third have no newline, so the server must act on them without waiting for a line
  // to end. The second needs its length given, or the string would stop at the zero byte.
  const std::string faults[] = {
      long_line,
      std::string("f\0\n", 3),
      "\x01\x02\x03garbage",
      "F 7100000\x1b[A\n",
  };
  Peer bystander(server->port());
  for (const std::string& fault : faults) {
    Peer peer(server->port());
    peer.send_text(fault);
    EXPECT_TRUE(closed_by_server(peer)) << testing::PrintToString(fault);
    // One well-behaved client stays connected through all the faults and must be answered after
    // each.
    bystander.send_text("f\n");
    EXPECT_EQ(exchange(bystander, 8), "9650000\n");
  }
  // The frequency in the last fault is valid, so an empty list proves that the line was dropped
  // whole and not run up to the escape byte.
  EXPECT_TRUE(rig.set_calls.empty());
  // A line of exactly the limit is still a line.
  Peer peer(server->port());
  // The blanks and the f make exactly kMaxLine characters; the newline is not counted.
  peer.send_text(std::string(RigctlServer::kMaxLine - 1, ' ') + "f\n");
  EXPECT_EQ(exchange(peer, 8), "9650000\n");
}

TEST_F(ServerTest, ClientVanishingMidLineCostsNothing) {
  {
    // The inner block closes the socket when the peer goes out of scope, with half a command still
    // held by the server.
    Peer peer(server->port());
    serve_a_while();
    peer.send_text("F 7100");
    serve_a_while();
  }
  serve_a_while();
  EXPECT_EQ(server->client_count(), 0u);
  // The unfinished "F 7100" must not be run when the connection ends.
  EXPECT_TRUE(rig.set_calls.empty());
  Peer next(server->port());
  next.send_text("f\n");
  EXPECT_EQ(exchange(next, 8), "9650000\n");
}

TEST_F(ServerTest, ClientThatNeverReadsIsDroppedWithoutBlocking) {
  Peer reader(server->port());
  Peer stuck(server->port());
  int small = 4096;
  // A small receive buffer fills early, so the replies back up into the server sooner.
  setsockopt(stuck.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  serve_a_while();
  // Each \dump_state reply is about 700 bytes; the socket buffers fill and our output grows.
  std::string requests;
  // Forty requests take 480 bytes and ask for about 28 KB of replies, so each round adds far more
  // output than this client has room for.
  for (int i = 0; i < 40; ++i) requests += "\\dump_state\n";
  auto start = std::chrono::steady_clock::now();
  bool dropped = false;
  for (int round = 0; round < 200 && !dropped; ++round) {
    ::send(stuck.fd(), requests.data(), requests.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    server->serve(rig);
    // Two clients were connected, so a count of 1 means that one is gone; the reader's answer
    // below shows that it was the other.
    dropped = server->client_count() == 1;
  }
  EXPECT_TRUE(dropped);
  // A write that waited for the stuck client would hold up serve() and break this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  reader.send_text("f\n");
  EXPECT_EQ(exchange(reader, 8), "9650000\n");
}

TEST_F(ServerTest, WaitFdsBecomeReadableWhenAClientWrites) {
  Peer peer(server->port());
  serve_a_while();
  std::vector<int> fds = server->wait_fds();
  // The listening socket and the one client.
  ASSERT_EQ(fds.size(), 2u);
  std::vector<pollfd> watched;
  for (int fd : fds) watched.push_back({fd, POLLIN, 0});
  // Nothing may be readable yet, or an event loop waiting on these descriptors would spin.
  EXPECT_EQ(poll(watched.data(), watched.size(), 0), 0);
  peer.send_text("f\n");
  EXPECT_EQ(poll(watched.data(), watched.size(), 1000), 1);
  // With no reply held back there is nothing to wait for, so a loop need not watch for writing.
  EXPECT_TRUE(server->write_fds().empty());
}

// True once `fd` has bytes to read, within 2 s.
bool readable_soon(int fd) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, 2000) == 1;
}

std::string take_waiting(int fd) {
  char buffer[4096];
  // Never waits, and gives an empty string both when nothing is there and when the connection has
  // ended.
  ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

TEST_F(ServerTest, AfterAWaitOnlyTheSocketsItFoundReadableAreRead) {
  Peer first(server->port());
  Peer second(server->port());
  const int listener = server->wait_fds()[0];
  ASSERT_TRUE(readable_soon(listener));
  // One pass over the listener takes every waiting connection, hence two clients from a single
  // readable descriptor.
  server->serve_readable(rig, std::span(&listener, 1));
  ASSERT_EQ(server->client_count(), 2u);
  first.send_text("f\n");
  second.send_text("f\n");
  const std::vector<int> fds = server->wait_fds();  // the listener, then the clients in turn
  ASSERT_EQ(fds.size(), 3u);
  ASSERT_TRUE(readable_soon(fds[1]) && readable_soon(fds[2]));

  // Names the first client only, although both have a request waiting.
  server->serve_readable(rig, std::span(&fds[1], 1));
  ASSERT_TRUE(readable_soon(first.fd()));
  EXPECT_EQ(take_waiting(first.fd()), "9650000\n");
  // The other request is still in its socket, unread; a wake for writing alone reads nothing.
  server->serve_readable(rig, {});
  pollfd unread{fds[2], POLLIN, 0};
  // Poll keeps reporting a socket while unread bytes remain, so 1 here means that the server left
  // the request alone, and 0 at the end that it was consumed.
  EXPECT_EQ(poll(&unread, 1, 0), 1);
  EXPECT_EQ(take_waiting(second.fd()), "");

  server->serve_readable(rig, std::span(&fds[2], 1));
  ASSERT_TRUE(readable_soon(second.fd()));
  EXPECT_EQ(take_waiting(second.fd()), "9650000\n");
  EXPECT_EQ(poll(&unread, 1, 0), 0);
}

// Attacks on the port, as a hostile local program or web page would make them.

TEST_F(ServerTest, AFloodIsCarriedOutABoundedAmountAPassAndOthersAreStillServed) {
  Peer flood(server->port());
  Peer bystander(server->port());
  serve_a_while();
  // Each command is 4 bytes, so 64 KB holds 16384 of them. 1 Hz is outside the receiver's range,
  // so the fake records each attempt while the frequency stays put.
  std::string burst;
  while (burst.size() < 64 * 1024) burst += "F 1\n";
  ::send(flood.fd(), burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  bystander.send_text("f\n");
  // Gives both clients' bytes time to arrive, so that the single pass below finds them waiting.
  poll(nullptr, 0, 50);
  const auto start = std::chrono::steady_clock::now();
  server->serve(rig);
  const auto took = std::chrono::steady_clock::now() - start;
  std::printf("one pass with 64 KB of refused commands waiting: %.2f ms\n",
              std::chrono::duration<double, std::milli>(took).count());
  // The fake lists refused settings too, so its length is the number of flood commands carried out
  // in this one pass.
  EXPECT_LE(rig.set_calls.size(), static_cast<std::size_t>(RigctlServer::kCommandsPerPass));
  // Tells the caller that input already taken in still needs passes, which a wait on the sockets
  // alone might not show.
  EXPECT_TRUE(server->backlog());
  EXPECT_EQ(exchange(bystander, 8), "9650000\n");
  // The rest is carried out by the passes that follow, each answered.
  std::string replies;
  for (int pass = 0; pass < 2000 && server->backlog(); ++pass) {
    server->serve(rig);
    char buffer[65536];
    // The replies are drained on every pass; a client that left them unread would be dropped for
    // its growing output.
    for (ssize_t n; (n = recv(flood.fd(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
      replies.append(buffer, static_cast<std::size_t>(n));
    }
  }
  EXPECT_FALSE(server->backlog());
  // Every command ran exactly once: the limit for each pass delays work but loses none.
  EXPECT_EQ(rig.set_calls.size(), burst.size() / 4);
  EXPECT_EQ(rig.hz, 9650000);
}

TEST_F(ServerTest, EightIdleClientsGiveWayToANewcomerButPollersStay) {
  std::vector<std::unique_ptr<Peer>> peers;
  for (std::size_t i = 0; i < RigctlServer::kMaxClients; ++i) {
    peers.push_back(std::make_unique<Peer>(server->port()));
    serve_a_while();
  }
  Peer& poller = *peers.back();
  // Six say nothing, one dribbles bytes that never make a line, one polls.
  const auto until = std::chrono::steady_clock::now() + RigctlServer::kIdleBeforeEviction +
                     std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
    poller.send_text("f\n");
    ASSERT_EQ(exchange(poller, 8), "9650000\n");
    // A blank without a newline completes no line, so it must not count as activity.
    peers[0]->send_text(" ");
    poll(nullptr, 0, 200);
  }
  for (int newcomer = 0; newcomer < 2; ++newcomer) {
    Peer next(server->port());
    next.send_text("f\n");
    EXPECT_EQ(exchange(next, 8), "9650000\n") << "newcomer " << newcomer;
    // The one silent longest made room.
    EXPECT_TRUE(closed_by_server(*peers[static_cast<std::size_t>(newcomer)]));
    poller.send_text("f\n");
    EXPECT_EQ(exchange(poller, 8), "9650000\n");
  }
}

TEST_F(ServerTest, AWebPagesRequestClosesTheConnectionBeforeAnyCommand) {
  // The first and last requests hold valid commands on lines of their own, so closing must happen
  // at the first HTTP line, before those are read as commands.
  const std::string requests[] = {
      // What a browser sends for a fetch() of text/plain from any page.
      "POST / HTTP/1.1\r\nHost: 127.0.0.1:4532\r\nContent-Type: text/plain\r\n"
      "Content-Length: 12\r\n\r\nF 7000000\nM LSB 0\n",
      "GET /?F%207000000 HTTP/1.1\r\nHost: localhost\r\n\r\n",
      // Header lines first, as a request split oddly would deliver them.
      "Host: 127.0.0.1\r\nF 7000000\n",
  };
  for (const std::string& request : requests) {
    Peer peer(server->port());
    peer.send_text(request);
    EXPECT_TRUE(closed_by_server(peer)) << request;
  }
  EXPECT_TRUE(rig.set_calls.empty());
  EXPECT_TRUE(rig.mode_calls.empty());
}

TEST(CrossProtocol, HttpLinesAreRecognisedAndCommandsAreNot) {
  for (const char* line :
       {"GET / HTTP/1.1", "POST /x HTTP/1.0", "OPTIONS * HTTP/1.1", "PUT / HTTP/1.1",
        "HEAD / HTTP/1.1", "Host: 127.0.0.1:4532", "Content-Type: text/plain",
        "User-Agent: curl/7.88.1", "Origin:", "Sec-Fetch-Mode: no-cors", "Accept:\t*/*"}) {
    EXPECT_TRUE(looks_like_http(line)) << line;
  }
  // Close calls that must stay commands: GET without a path and version, a method not in capitals,
  // and a single letter with a colon.
  for (const char* line :
       {"f", "fmv", "F 7100000", "F7100000", "+f +m +v", "+\\set_freq 7100000 +\\set_mode AM 0",
        "\\get_vfo_info VFOA", "M PKTUSB -1", ";f", "|m", "q", "GET", "Get / HTTP/1.1",
        "v:", "S 0 VFOA", "\\dump_state", ""}) {
    EXPECT_FALSE(looks_like_http(line)) << line;
  }
}

TEST_F(ServerTest, AHalfClosedClientGetsItsRepliesThenTheConnectionCloses) {
  Peer peer(server->port());
  peer.send_text("f\nm\nF 7100000\nf\nF 71");
  // Ends the client's sending side only. The server sees the end of input but can still deliver
  // replies, so it must answer the complete lines before it closes.
  ASSERT_EQ(::shutdown(peer.fd(), SHUT_WR), 0);
  // The server's close ends this wait, as fewer than 1000 bytes ever come.
  EXPECT_EQ(exchange(peer, 1000), "9650000\nAM\n0\nRPRT 0\n7100000\n");
  EXPECT_TRUE(closed_by_server(peer));
  // The half line at the end cost nothing.
  EXPECT_EQ(rig.set_calls, std::vector<long long>{7100000});
  EXPECT_EQ(server->client_count(), 0u);
}

TEST(RigctlServerOpen, ListenAddresssAndExposure) {
  ListenResult opened = RigctlServer::open("127.0.0.1:0");
  ASSERT_TRUE(opened) << opened.reason();
  // Taking the server out keeps its port open while `opened` is used again; the attempt on the
  // taken port below relies on that.
  const auto loopback = std::move(*opened);
  EXPECT_FALSE(loopback->exposed());
  EXPECT_EQ(loopback->address(), "127.0.0.1:" + std::to_string(loopback->port()));

  opened = RigctlServer::open("0.0.0.0:0");
  ASSERT_TRUE(opened) << opened.reason();
  const auto any = std::move(*opened);
  EXPECT_TRUE(any->exposed());
  EXPECT_EQ(any->exposure_warning(),
            "Warning: the rigctld port " + any->address() +
                " has no authentication: anyone who can reach it can tune the receiver.");

  // The port is taken: an error naming it, not a crash.
  const ListenResult taken = RigctlServer::open(std::to_string(loopback->port()));
  EXPECT_FALSE(taken);
  EXPECT_EQ(taken.code(), ListenFailure::unavailable);
  EXPECT_EQ(taken.reason(), "Cannot open the rigctld port on 127.0.0.1:" +
                                std::to_string(loopback->port()) + ": Address already in use.");

  // These fail on their text alone and give the malformed code, whereas an address that reads well
  // but cannot be opened gives unavailable.
  for (const char* bad : {"abc", "70000", "1.2.3.4:", ":4532", "::1:4532", "-1"}) {
    const ListenResult refused = RigctlServer::open(bad);
    EXPECT_FALSE(refused) << bad;
    EXPECT_EQ(refused.code(), ListenFailure::malformed) << bad;
    EXPECT_EQ(refused.reason(), std::string("Invalid rigctld address \"") + bad +
                                    "\": expected PORT, ADDR:PORT or [ADDR]:PORT.");
  }
  // The form ADDR:PORT is right, so parsing passes and the failure comes from opening the address.
  const ListenResult unknown = RigctlServer::open("999.1.1.1:4532");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.code(), ListenFailure::unavailable);
  // Checks the start of the message only, because the reason after it is the system's own wording.
  EXPECT_EQ(unknown.reason().rfind("Cannot open the rigctld port on 999.1.1.1:4532: ", 0), 0u)
      << unknown.reason();
}

}  // namespace
}  // namespace meridan
