// The address the network port listens on, from the text given with --rigctld.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meridan {

struct ListenAddress {
  std::string host = "127.0.0.1";  // numeric address or host name, without brackets
  int port = 4532;
};

// "" is the default; "PORT", "ADDR:PORT" and "[IPv6]:PORT" choose. Nothing on a malformed
// text or a port outside 0..65535 (0 lets the system pick one).
std::optional<ListenAddress> parse_listen_address(std::string_view text);

// "ADDR:PORT", with brackets around an IPv6 address.
std::string listen_address_text(std::string_view host, int port);

}  // namespace meridan
