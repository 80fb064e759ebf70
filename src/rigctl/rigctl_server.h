// The rigctld-compatible TCP port: a non-blocking listener and its clients, served once per
// pass of the main loop in the program's one thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/unique_fd.h"
#include "rigctl/rig_control.h"

namespace meridan {

// Why a port could not be opened, as the Result of RigctlServer::open carries it.
enum class ListenFailure {
  malformed,    // the address text is none of the forms taken
  unavailable,  // the system would not open the port (in use, no such address, ...)
};

class RigctlServer;
// The server listening on the port, or a one-line explanation with its kind.
using ListenResult = Result<std::unique_ptr<RigctlServer>, ListenFailure>;

class RigctlServer {
 public:
  static constexpr std::size_t kMaxClients = 8;
  static constexpr std::size_t kMaxLine = 1024;          // bytes without a line end
  static constexpr std::size_t kMaxUnsent = 64 * 1024;   // reply bytes a client may owe us
  static constexpr std::size_t kSendBuffer = 32 * 1024;  // the socket's own, per client
  // What one pass does for one client at most, so that no flood can hold the window: the
  // bytes it reads (more wait in the socket) and the commands it carries out.
  static constexpr std::size_t kReadPerPass = 4 * 1024;
  static constexpr int kCommandsPerPass = 64;
  // When every place is taken, a newcomer takes the place of the client that has sent no
  // command for longest, once that one has been silent this long (clients that poll stay).
  static constexpr std::chrono::milliseconds kIdleBeforeEviction{3000};

  // Listens on the address `address_text` names (see parse_listen_address).
  static ListenResult open(std::string_view address_text);

  ~RigctlServer();
  RigctlServer(const RigctlServer&) = delete;
  RigctlServer& operator=(const RigctlServer&) = delete;

  // True when the port is reachable from other machines (not a loopback address).
  bool exposed() const { return exposed_; }
  // The warning to print when exposed().
  std::string exposure_warning() const;
  // "ADDR:PORT" as bound (the port the system chose when 0 was asked for).
  const std::string& address() const { return address_; }
  int port() const { return port_; }
  std::size_t client_count() const { return clients_.size(); }

  // One pass: takes new connections, reads what has arrived (a bounded amount per client),
  // carries out at most kCommandsPerPass commands of each client and writes what the sockets
  // take. Never blocks.
  void serve(RigControl& rig);
  // The same after a wait that watched wait_fds() and write_fds() and was ended by them alone:
  // `readable` holds those it found readable, so the sockets are not looked at again (the
  // listener and the clients not among them have nothing waiting).
  void serve_readable(RigControl& rig, std::span<const int> readable);
  // True when a client has commands waiting that this pass left for the next: the next pass
  // must come at once.
  bool backlog() const;
  // The descriptors the idle wait must watch for readability (listener and clients that may
  // still send).
  std::vector<int> wait_fds() const;
  // The clients whose replies did not all fit in the socket: watch these for writability.
  std::vector<int> write_fds() const;
  // Both lists at once, appended to the caller's (which it may keep from pass to pass).
  void add_wait_fds(std::vector<int>& read_fds, std::vector<int>& write_fds) const;

 private:
  using Time = std::chrono::steady_clock::time_point;
  struct Client {
    UniqueFd fd;
    Time last_heard;        // when it connected or last had a command carried out
    std::string input;      // received bytes not yet carried out
    std::size_t at = 0;     // how far the first line of input has been carried out
    std::string output;     // reply bytes not yet sent
    bool done = false;      // close once the output has gone (or at once, on a fault)
    bool sent_all = false;  // it has shut down its sending side: answer, then close
  };

  RigctlServer(UniqueFd listener, std::string address, int port, bool exposed)
      : listener_(std::move(listener)),
        address_(std::move(address)),
        port_(port),
        exposed_(exposed) {}

  // Takes new connections when `listener_ready`, then reads the clients for which
  // `waiting(index, client)` holds (those accepted now are read as well), carries out and writes.
  template <typename Waiting>
  void serve_clients(RigControl& rig, bool listener_ready, Waiting waiting);
  void accept_new();
  // Makes room for a newcomer by closing the longest silent client; false when every client
  // has been heard from lately.
  bool evict_idlest(Time now);
  // Reads what the pass allows; false when the client must be dropped at once.
  bool read_input(Client& client);
  // Carries out what the pass allows of the lines received; false to drop the client at once.
  bool carry_out(Client& client, RigControl& rig);
  // Sends what the socket takes; false when the client must be dropped.
  bool flush(Client& client);

  UniqueFd listener_;
  std::string address_;
  int port_ = 0;
  bool exposed_ = false;
  std::vector<Client> clients_;
};

}  // namespace meridan
