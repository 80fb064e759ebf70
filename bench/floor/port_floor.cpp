// The floor a rigctl client's request is measured against: a bare loopback server that answers
// each request with one blocking recv and one send and does nothing else (no window, no poll,
// no clock). Its processor use per request is what the kernel charges for the wake-up, the
// read and the reply's delivery over loopback.
// With "poll" it first waits in poll() for the client and the listener, as a program with a
// main loop must: the difference is what that wait costs a request.
//   meridan-port-floor PORT [poll]   (answers each read with a frequency line, one client
//                                     after another)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return 2;
  const bool wait_in_poll = argc == 3 && std::strcmp(argv[2], "poll") == 0;
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return 1;
  int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(std::atoi(argv[1])));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0) {
    return 1;
  }
  static constexpr char kReply[] = "1130000\n";
  for (;;) {
    int client = accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    char buffer[4096];
    for (;;) {
      if (wait_in_poll) {
        pollfd watched[2] = {{listener, POLLIN, 0}, {client, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) break;
      }
      if (recv(client, buffer, sizeof buffer, 0) <= 0) break;
      if (send(client, kReply, sizeof kReply - 1, MSG_NOSIGNAL) < 0) break;
    }
    close(client);
  }
}
