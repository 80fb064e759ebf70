// Parsing of the --rigctld address text.
#include "rigctl/listen_address.h"

#include <charconv>

namespace meridan {

namespace {

// The whole text must be the number: from_chars stops at the first non-digit, so "80x" leaves end
// short of the text's end and is refused. It does accept a minus sign, so "-1" parses and only the
// range check turns it away.
std::optional<int> parse_port(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int port = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace

std::optional<ListenAddress> parse_listen_address(std::string_view text) {
  ListenAddress address;
  if (text.empty()) return address;
  std::string_view host;
  std::string_view port_text = text;
  if (text.front() == '[') {
    std::size_t close = text.find("]:");
    // For "[::1]:4532" close is 4 and the host is the 3 characters after the bracket; "[]:4532"
    // has close 1, an empty host, and is refused.
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    host = text.substr(1, close - 1);
    port_text = text.substr(close + 2);
  } else if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
    // A bare IPv6 address is ambiguous without brackets.
    if (host.empty() || host.find(':') != std::string_view::npos) return std::nullopt;
  }
  std::optional<int> port = parse_port(port_text);
  if (!port) return std::nullopt;
  // Host is empty here only for a bare port, which keeps the loopback default.
  if (!host.empty()) address.host = std::string(host);
  address.port = *port;
  return address;
}

std::string listen_address_text(std::string_view host, int port) {
  // The brackets let parse_listen_address read the text back.
  const bool bracketed = host.find(':') != std::string_view::npos;  // an IPv6 address
  std::string text;
  if (bracketed) text += '[';
  text.append(host);
  if (bracketed) text += ']';
  text += ':';
  text += std::to_string(port);
  return text;
}

}  // namespace meridan
