// The rigctld-compatible TCP port: a non-blocking listener and its clients, served once per
// pass of the main loop in the program's one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rigctl/rig_control.h"

namespace meridan {

class RigctlServer {
 public:
  static constexpr std::size_t kMaxClients = 8;
  static constexpr std::size_t kMaxLine = 1024;           // bytes without a line end
  static constexpr std::size_t kMaxUnsent = 64 * 1024;    // reply bytes a client may owe us
  static constexpr std::size_t kReadPerPass = 16 * 1024;  // per client, so none starves

  // Listens on the address `address_text` names (see parse_listen_address). Nothing, with `error`
  // set to a one-line explanation, when the text is malformed or the port cannot be opened.
  static std::unique_ptr<RigctlServer> open(std::string_view address_text, std::string& error);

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

  // One pass: takes new connections, reads what has arrived, answers every complete line and
  // writes what the sockets take. Never blocks.
  void serve(RigControl& rig);
  // The descriptors the idle wait must watch for readability (listener and clients).
  std::vector<int> wait_fds() const;
  // The clients whose replies did not all fit in the socket: watch these for writability.
  std::vector<int> write_fds() const;

 private:
  struct Client {
    int fd = -1;
    std::string input;   // received bytes not yet answered
    std::string output;  // reply bytes not yet sent
    bool done = false;   // close once the output has gone (or at once, on a fault)
  };

  RigctlServer(int listener, std::string address, int port, bool exposed)
      : listener_(listener), address_(std::move(address)), port_(port), exposed_(exposed) {}

  void accept_new();
  // Reads and answers; false when the client must be dropped at once.
  bool take_input(Client& client, RigControl& rig);
  // Sends what the socket takes; false when the client must be dropped.
  bool flush(Client& client);

  int listener_ = -1;
  std::string address_;
  int port_ = 0;
  bool exposed_ = false;
  std::vector<Client> clients_;
};

}  // namespace meridan
