// Sockets of the rigctld-compatible port: listening, accepting, buffered reads and writes.
#include "rigctl/rigctl_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "rigctl/cross_protocol.h"
#include "rigctl/listen_address.h"
#include "rigctl/rigctl_protocol.h"

namespace meridan {

namespace {

bool is_loopback(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
  }
  if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr) && v6.sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

// Numeric text of a bound address and its port.
std::pair<std::string, int> describe(const sockaddr_storage& address, socklen_t length) {
  char host[NI_MAXHOST] = "";
  char service[NI_MAXSERV] = "";
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return {"?", 0};
  }
  return {host, std::atoi(service)};
}

// A byte no command line contains: a control character other than the line ends and tab.
bool is_garbage(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7f;
}

}  // namespace

ListenResult RigctlServer::open(std::string_view address_text) {
  std::optional<ListenAddress> parsed = parse_listen_address(address_text);
  if (!parsed) {
    return ListenResult::refused("Invalid rigctld address \"" + std::string(address_text) +
                                     "\": expected PORT, ADDR:PORT or [ADDR]:PORT.",
                                 ListenFailure::malformed);
  }
  std::string wanted = listen_address_text(parsed->host, parsed->port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(parsed->port);
  if (int status = getaddrinfo(parsed->host.c_str(), service.c_str(), &hints, &found);
      status != 0) {
    return ListenResult::refused(
        "Cannot open the rigctld port on " + wanted + ": " + gai_strerror(status) + ".",
        ListenFailure::unavailable);
  }
  UniqueFd fd(socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                     found->ai_protocol));
  int saved_errno = errno;
  if (fd.valid()) {
    int on = 1;
    setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd.get(), found->ai_addr, found->ai_addrlen) != 0 ||
        listen(fd.get(), static_cast<int>(kMaxClients)) != 0) {
      saved_errno = errno;
      fd.reset();
    }
  }
  freeaddrinfo(found);
  if (!fd.valid()) {
    return ListenResult::refused(
        "Cannot open the rigctld port on " + wanted + ": " + std::strerror(saved_errno) + ".",
        ListenFailure::unavailable);
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
  auto [host, port] = describe(bound, length);
  return ListenResult(std::unique_ptr<RigctlServer>(
      new RigctlServer(std::move(fd), listen_address_text(host, port), port, !is_loopback(bound))));
}

RigctlServer::~RigctlServer() {
  // The clients go before the listener.
  clients_.clear();
}

std::string RigctlServer::exposure_warning() const {
  return "Warning: the rigctld port " + address_ +
         " has no authentication: anyone who can reach it can tune the receiver.";
}

void RigctlServer::accept_new() {
  // Bounded, so a flood of connections cannot hold the pass.
  for (std::size_t i = 0; i < 4 * kMaxClients; ++i) {
    UniqueFd fd(accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd.valid()) return;  // EAGAIN: none waiting; anything else: try again next pass
    const Time now = std::chrono::steady_clock::now();
    if (clients_.size() >= kMaxClients && !evict_idlest(now)) continue;
    // A fixed, modest send buffer: the kernel would otherwise grow it to megabytes for a
    // client that never reads, and kMaxUnsent would never be reached.
    int send_buffer = static_cast<int>(kSendBuffer);
    setsockopt(fd.get(), SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
    // A reply goes out when written, not held back until the last one is acknowledged.
    int no_delay = 1;
    setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);
    Client client;
    client.fd = std::move(fd);
    client.last_heard = now;
    clients_.push_back(std::move(client));
  }
}

bool RigctlServer::evict_idlest(Time now) {
  auto idlest = std::min_element(
      clients_.begin(), clients_.end(),
      [](const Client& a, const Client& b) { return a.last_heard < b.last_heard; });
  if (idlest == clients_.end() || now - idlest->last_heard < kIdleBeforeEviction) return false;
  clients_.erase(idlest);
  return true;
}

bool RigctlServer::read_input(Client& client) {
  char buffer[4096];
  std::size_t taken = 0;
  // What is already waiting is carried out first; more stays in the socket meanwhile.
  while (!client.done && !client.sent_all && taken < kReadPerPass &&
         client.input.size() < kMaxLine + kReadPerPass) {
    ssize_t count = recv(client.fd.get(), buffer, sizeof buffer, 0);
    if (count == 0) {
      // Shut down for sending (or gone): the lines it sent are still answered; a half line
      // costs nothing.
      client.sent_all = true;
      break;
    }
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    auto size = static_cast<std::size_t>(count);
    taken += size;
    if (std::any_of(buffer, buffer + size, is_garbage)) return false;
    client.input.append(buffer, size);
    // Less than asked for: the socket is empty for now (the next look finds what comes).
    if (size < sizeof buffer) break;
  }
  return true;
}

bool RigctlServer::carry_out(Client& client, RigControl& rig) {
  RigctlReply reply;
  for (int commands = 0; !client.done && commands < kCommandsPerPass;) {
    const std::size_t end = client.input.find('\n');
    if (end == std::string::npos) {
      if (client.input.size() > kMaxLine) return false;
      break;
    }
    const std::string_view line = std::string_view(client.input).substr(0, end);
    // A request of another protocol: none of its lines (a body of commands) is carried out.
    if (client.at == 0 && looks_like_http(line)) return false;
    if (answer_next_command(line, client.at, rig, reply)) {
      ++commands;
      // Only commands count as being heard from: bytes that never make a line do not.
      client.last_heard = std::chrono::steady_clock::now();
      client.done = reply.close;
    } else {
      client.input.erase(0, end + 1);
      client.at = 0;
    }
  }
  client.output += reply.text;
  if (client.output.size() > kMaxUnsent) return false;  // a client that never reads
  // Everything it sent has been answered: close once the replies have gone.
  if (client.sent_all && client.input.find('\n') == std::string::npos) client.done = true;
  return true;
}

bool RigctlServer::flush(Client& client) {
  while (!client.output.empty()) {
    ssize_t count = send(client.fd.get(), client.output.data(), client.output.size(), MSG_NOSIGNAL);
    if (count < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      break;
    }
    client.output.erase(0, static_cast<std::size_t>(count));
  }
  return !client.done || !client.output.empty();
}

template <typename Waiting>
void RigctlServer::serve_clients(RigControl& rig, bool listener_ready, Waiting waiting) {
  const std::size_t known = clients_.size();
  if (listener_ready) accept_new();
  std::size_t i = 0;
  std::erase_if(clients_, [&](Client& client) {
    // A client just accepted was not looked at: it is read as before.
    const bool read = i >= known || waiting(i, client);
    ++i;
    bool keep = (!read || read_input(client)) && carry_out(client, rig) && flush(client);
    if (!keep) client.fd.reset();
    return !keep;
  });
}

void RigctlServer::serve(RigControl& rig) {
  // One look at every socket first: the listener is asked for a connection and a client is
  // read only when something waits there, so a pass with nothing for the port costs one call.
  std::vector<pollfd> ready;
  ready.reserve(clients_.size() + 1);
  ready.push_back({listener_.get(), POLLIN, 0});
  for (const Client& client : clients_) ready.push_back({client.fd.get(), POLLIN, 0});
  const bool looked = poll(ready.data(), ready.size(), 0) >= 0;
  serve_clients(rig, !looked || ready[0].revents != 0,
                [&](std::size_t i, const Client&) { return !looked || ready[i + 1].revents != 0; });
}

void RigctlServer::serve_readable(RigControl& rig, std::span<const int> readable) {
  const auto listed = [readable](int fd) {
    return std::find(readable.begin(), readable.end(), fd) != readable.end();
  };
  serve_clients(rig, listed(listener_.get()),
                [&](std::size_t, const Client& client) { return listed(client.fd.get()); });
}

bool RigctlServer::backlog() const {
  return std::any_of(clients_.begin(), clients_.end(), [](const Client& client) {
    return !client.done && client.input.find('\n') != std::string::npos;
  });
}

void RigctlServer::add_wait_fds(std::vector<int>& read_fds, std::vector<int>& write_fds) const {
  read_fds.push_back(listener_.get());
  for (const Client& client : clients_) {
    // A client that has shut down its sending side stays readable: watching it would never
    // let the wait sleep.
    if (!client.sent_all) read_fds.push_back(client.fd.get());
    // Replies that did not all fit in the socket: the wait ends when it takes more.
    if (!client.output.empty()) write_fds.push_back(client.fd.get());
  }
}

std::vector<int> RigctlServer::wait_fds() const {
  std::vector<int> read_fds;
  std::vector<int> write_fds;
  add_wait_fds(read_fds, write_fds);
  return read_fds;
}

std::vector<int> RigctlServer::write_fds() const {
  std::vector<int> read_fds;
  std::vector<int> write_fds;
  add_wait_fds(read_fds, write_fds);
  return write_fds;
}

}  // namespace meridan
