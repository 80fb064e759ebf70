// The rigctl protocol's client side: one connection, one command line at a time, each reply
// read before the next line goes out.
#include "rig/net_rig_driver.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace meridan {

namespace {

// Upper bound on the first attenuator step parse_dump_state() accepts, which also keeps the later
// cast to int from overflowing.
constexpr unsigned long long kMaxAttenuatorDb = 200;
// The protocol sends error numbers negated, so parse_set_reply() compares the code with -4 and
// -11.
constexpr int kEnimpl = 4;
constexpr int kEnavail = 11;

// Cuts the text at each newline, keeping empty lines because parse_dump_state() counts positions;
// "a\n\nb\n" gives "a", "" and "b", with no extra entry for the final newline. The pieces are
// views into the caller's text, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Splits at runs of blanks, tabs and carriage returns, so a line ended by CR LF yields the same
// words as one ended by LF. The words are views into the line.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

// A decimal or 0x number; false when the word is neither.
bool number(std::string_view word, unsigned long long& value) {
  // std::from_chars does not take a 0x prefix itself, so it is cut off here and the base switched.
  // A bare "0x" stays decimal and fails at the x.
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  const auto r = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // The whole word must be used up: "12a" is no number, nor is one too large for the type. The
  // value may already have been overwritten when this returns false.
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

bool signed_number(std::string_view word, long long& value) {
  const auto r = std::from_chars(word.data(), word.data() + word.size(), value);
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Recognises the line that ends a section of the state dump, such as "0 0 0 0 0 0 0" or one with
// "0.000000" in it. An empty line is not an end mark, or a stray blank would cut a section short.
bool all_zero(const std::vector<std::string_view>& w) {
  if (w.empty()) return false;
  for (std::string_view x : w) {
    if (x.find_first_not_of("0.") != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

// Turns a "RPRT n" line into a result: "RPRT 0" is ok, "RPRT -11" unsupported, "RPRT -1" refused.
// A line of another form is unreadable.
RigResult parse_set_reply(std::string_view line) {
  long long code = 0;
  if (line.substr(0, 5) != "RPRT " || !signed_number(line.substr(5), code)) {
    return RigResult::unreadable;
  }
  if (code == 0) return RigResult::ok;
  if (code == -kEnimpl || code == -kEnavail) return RigResult::unsupported;
  return RigResult::refused;
}

std::optional<long long> parse_frequency_reply(std::string_view line) {
  long long hz = 0;
  // Servers may send the frequency with a fraction: "7100000.000000" is cut at the point and gives
  // 7100000. Without a point, find() returns npos and the whole line is taken.
  if (!signed_number(line.substr(0, line.find('.')), hz)) return std::nullopt;
  return hz;
}

// Walks the dump by position, with one index moving through sections whose lengths vary. Each loop
// stops on its section's end line and the next one starts by stepping over it. A reply that breaks
// off early leaves the remaining features at their defaults; running past the end only pushes the
// index further out, where the bounds checks catch it.
RigFeatures parse_dump_state(std::string_view reply) {
  RigFeatures features;
  const std::vector<std::string_view> lines = split_lines(reply);
  std::size_t at = 3;  // protocol version, model, ITU region
  if (lines.size() < at) return features;

  // Receive ranges: "start end modes low high vfo ant", ended by zeros.
  unsigned long long modes = 0;
  // Tells a dump without a usable range line from one whose ranges name no known mode. In the
  // first case the default modes stay, in the second they are all switched off.
  bool ranges = false;
  for (; at < lines.size(); ++at) {
    const auto w = words(lines[at]);
    if (all_zero(w)) break;
    unsigned long long m = 0;
    if (w.size() >= 3 && number(w[2], m)) {
      modes |= m;
      ranges = true;
    }
  }
  // The ranges never ended, so the positions of the later sections are unknown.
  if (at >= lines.size()) return features;
  if (ranges) {
    for (std::size_t m = 0; m < kProtocolModeBits.size(); ++m)
      features.modes[m] = (modes & kProtocolModeBits[m]) != 0;
  }
  // Transmit ranges, then tuning steps, each ended by zeros.
  for (int section = 0; section < 2; ++section) {
    for (++at; at < lines.size() && !all_zero(words(lines[at])); ++at) {
    }
  }
  // Filters "modes width" in the rig's order: the first for a mode is its normal width, the
  // next narrower and wider ones after it its narrow and wide widths.
  std::vector<std::pair<unsigned long long, long>> filters;
  for (++at; at < lines.size(); ++at) {
    const auto w = words(lines[at]);
    if (all_zero(w)) break;
    unsigned long long m = 0;
    unsigned long long width = 0;
    if (w.size() >= 2 && number(w[0], m) && number(w[1], width)) {
      filters.emplace_back(m, static_cast<long>(width));
    }
  }
  for (std::size_t m = 0; m < 7; ++m) {
    long normal = 0;
    long narrow = 0;
    long wide = 0;
    bool found = false;
    // With 2400, 1800, 3000 and 500 listed in that order for a mode, normal becomes 2400, narrow
    // 1800 and wide 3000; 500 is passed over because narrow is already taken. The order of the
    // list matters, so it must not be sorted.
    for (const auto& [mask, width] : filters) {
      if ((mask & kProtocolModeBits[m]) == 0 || width <= 0) continue;
      if (!found) {
        normal = width;
        found = true;
      } else if (width < normal && narrow == 0) {
        narrow = width;
      } else if (width > normal && wide == 0) {
        wide = width;
      }
    }
    // The order is wide, normal, narrow, as HamlibDriver fills it. A missing width falls back to
    // the normal one, and a mode without filters gets three zeros.
    features.passband_hz[m] = {wide ? wide : normal, normal, narrow ? narrow : normal};
  }
  // max_rit, max_xit, max_ifshift, announces, preamps, attenuators, get/set func,
  // get/set level.
  const std::size_t attenuators = at + 6;
  const std::size_t set_level = at + 10;
  if (set_level < lines.size()) {
    unsigned long long first = 0;
    const auto steps = words(lines[attenuators]);
    // A step of no sensible size is no step.
    features.attenuator_db = !steps.empty() && number(steps[0], first) && first <= kMaxAttenuatorDb
                                 ? static_cast<int>(first)
                                 : 0;
    unsigned long long levels = 0;
    const auto w = words(lines[set_level]);
    if (!w.empty() && number(w[0], levels)) {
      features.agc = (levels & kProtocolLevelAgc) != 0;
      features.attenuator = (levels & kProtocolLevelAtt) != 0;
    }
    // Without a step, "on" would set 0 dB.
    features.attenuator = features.attenuator && features.attenuator_db > 0;
  }
  return features;
}

NetRigDriver::NetRigDriver(std::string host, std::string port, std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(std::move(port)), timeout_(timeout) {}

NetRigDriver::~NetRigDriver() {
  close();
}

std::string NetRigDriver::describe() const {
  // A colon in the host means an IPv6 address, which needs brackets to keep the port apart: "::1"
  // and "4532" give "[::1]:4532".
  const bool v6 = host_.find(':') != std::string::npos;
  return "NET rigctl (model 2) on " + (v6 ? "[" + host_ + "]" : host_) + ":" + port_;
}

// Resolves the host, takes the first address that accepts a connection, then asks for the server's
// state to learn its features. Each failure is reported as lost, with its reason.
RigOpening NetRigDriver::open() {
  const auto lost = [](std::string why) {
    return RigOpening::refused(std::move(why), RigResult::lost);
  };
  // Drops an earlier connection and its buffered input first, so open() also serves to reconnect.
  close();
  mode_unanswered_ = false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int e = getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found); e != 0) {
    return lost(gai_strerror(e));
  }
  std::string detail = "no answer";
  // Tries the addresses in the resolver's order until one connects. Each may take the full
  // timeout, and the reason kept is that of the latest failed attempt.
  for (addrinfo* a = found; a && !fd_.valid(); a = a->ai_next) {
    UniqueFd fd(socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid()) continue;
    const int rc = connect(fd.get(), a->ai_addr, a->ai_addrlen);
    if (rc == 0) {
      fd_ = std::move(fd);
    } else if (errno == EINPROGRESS) {
      // The socket does not block, so connect() is still under way here. Becoming writable only
      // means that the attempt has ended; SO_ERROR tells whether it succeeded. If the wait runs
      // out, error is still 0 and the reason is "no answer".
      pollfd p{fd.get(), POLLOUT, 0};
      int error = 0;
      socklen_t size = sizeof error;
      if (poll(&p, 1, static_cast<int>(timeout_.count())) == 1 &&
          getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
        fd_ = std::move(fd);
      } else {
        detail = error ? std::strerror(error) : "no answer";
      }
    } else {
      detail = std::strerror(errno);
    }
  }
  freeaddrinfo(found);
  if (!fd_.valid()) return lost(detail);
  const int one = 1;
  // Commands are short lines that each wait for a reply, so the kernel should not hold one back to
  // merge it with later data.
  setsockopt(fd_.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  input_.clear();

  if (send_all("\\dump_state\n") != RigResult::ok) {
    close();
    return lost("connection closed");
  }
  // The reply has no end mark in every version: read until the server has been quiet a while.
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    pollfd p{fd_.get(), POLLIN, 0};
    // The first bytes may take all the time that is left; once some have come, 100 ms of silence
    // ends the reply. The deadline covers the whole loop, so a slow trickle cannot prolong it.
    const int wait_ms =
        reply.empty()
            ? static_cast<int>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count())
            : 100;
    if (poll(&p, 1, wait_ms) != 1) break;
    char buffer[4096];
    const ssize_t n = recv(fd_.get(), buffer, sizeof buffer, 0);
    if (n <= 0) {
      close();
      return lost("connection closed");
    }
    reply.append(buffer, static_cast<std::size_t>(n));
    // A real reply is a few kB; a server that never stops talking is not read without end.
    if (reply.find("\ndone\n") != std::string::npos || reply.size() > 64 * 1024) break;
  }
  if (reply.empty()) {
    close();
    return lost("no answer to \\dump_state");
  }
  // A reply too short to parse still counts as an open connection, with default features.
  return parse_dump_state(reply);
}

void NetRigDriver::close() {
  fd_.reset();
  input_.clear();
}

// Sends the whole text or reports lost, carrying on after partial writes. When the socket's buffer
// is full it waits for room, up to one timeout for the whole text.
RigResult NetRigDriver::send_all(const std::string& text) {
  std::size_t sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (sent < text.size()) {
    // MSG_NOSIGNAL makes a connection closed by the server an error here instead of a SIGPIPE,
    // which would end the process by default.
    const ssize_t n = ::send(fd_.get(), text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd_.get(), POLLOUT, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) < 0)
        return RigResult::lost;
      continue;
    }
    return RigResult::lost;
  }
  return RigResult::ok;
}

// Takes one line out of input_, receiving more only when no complete line is there. Bytes after
// the newline stay for the next call, so two lines arriving together are both found. The line
// comes back without its LF or CR LF.
RigResult NetRigDriver::read_line(std::string& line,
                                  std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const std::size_t end = input_.find('\n');
    if (end != std::string::npos) {
      line = input_.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      input_.erase(0, end + 1);
      return RigResult::ok;
    }
    // More than 4096 bytes without a newline is no reply line; stopping here bounds the buffer.
    if (input_.size() > 4096) return RigResult::lost;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return RigResult::lost;
    pollfd p{fd_.get(), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) != 1) return RigResult::lost;
    char buffer[1024];
    const ssize_t n = recv(fd_.get(), buffer, sizeof buffer, 0);
    if (n <= 0) return RigResult::lost;
    input_.append(buffer, static_cast<std::size_t>(n));
  }
}

// Sends a query and collects the given number of value lines, all under one deadline. On ok the
// reply holds exactly that many entries, which lets callers index it unchecked; on failure it may
// be partly filled.
RigResult NetRigDriver::ask(const std::string& line, int lines, std::vector<std::string>& reply) {
  reply.clear();
  if (!fd_.valid()) return RigResult::lost;
  // Whatever an earlier, unanswered line left behind is stale.
  input_.clear();
  if (const RigResult sent = send_all(line + "\n"); sent != RigResult::ok) return sent;
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (static_cast<int>(reply.size()) < lines) {
    std::string got;
    if (const RigResult read = read_line(got, deadline); read != RigResult::ok) return read;
    if (got.rfind("RPRT ", 0) == 0) {
      const RigResult result = parse_set_reply(got);
      // A "RPRT" line in place of a value ends the reply. Even "RPRT 0" counts as refused here,
      // because the values asked for did not come.
      return result == RigResult::ok && static_cast<int>(reply.size()) < lines ? RigResult::refused
                                                                               : result;
    }
    reply.push_back(got);
  }
  return RigResult::ok;
}

// Sends a command whose only reply is a "RPRT" line. Sending and waiting for the reply have a
// timeout each.
RigResult NetRigDriver::set(const std::string& line) {
  if (!fd_.valid()) return RigResult::lost;
  input_.clear();
  if (const RigResult sent = send_all(line + "\n"); sent != RigResult::ok) return sent;
  std::string got;
  if (const RigResult read = read_line(got, std::chrono::steady_clock::now() + timeout_);
      read != RigResult::ok) {
    return read;
  }
  return parse_set_reply(got);
}

RigResult NetRigDriver::set_frequency(long long hz) {
  return set("F " + std::to_string(hz));
}

// The mode must be a valid index into kReceiverModes; it is not checked here. A width of 0 or less
// goes out as 0, which asks for the mode's normal passband.
RigResult NetRigDriver::set_mode(int mode, long passband_hz) {
  // Spoken directly, so no lock-mode query can make a server skip the mode.
  return set("M " + std::string(kReceiverModes[static_cast<std::size_t>(mode)].name) + " " +
             std::to_string(passband_hz > 0 ? passband_hz : 0));
}

RigResult NetRigDriver::set_agc(RigAgc agc) {
  // The enum's numeric value goes out as it is, so renumbering RigAgc would change what the server
  // is told.
  return set("L AGC " + std::to_string(static_cast<int>(agc)));
}

RigResult NetRigDriver::set_attenuator(int db) {
  return set("L ATT " + std::to_string(db));
}

RigResult NetRigDriver::store_channel(int channel) {
  const RigResult result = set("E " + std::to_string(channel));
  // Copies the current settings into the channel just selected. If the selection failed, nothing
  // is copied, as it would overwrite whichever channel was selected before.
  return result == RigResult::ok ? set("G FROM_VFO") : result;
}

RigResult NetRigDriver::recall_channel(int channel) {
  const RigResult result = set("E " + std::to_string(channel));
  // The copy in the other direction, again only once the channel is selected, or another channel's
  // settings would be loaded.
  return result == RigResult::ok ? set("G TO_VFO") : result;
}

// The frequency is required and its failure is returned; the mode is extra, and its failure still
// gives ok with mode -1. The passband is written only when a positive width came, so otherwise the
// caller's value stays.
RigResult NetRigDriver::read(RigReading& reading) {
  std::vector<std::string> reply;
  RigResult result = ask("f", 1, reply);
  if (result != RigResult::ok) return result;
  const std::optional<long long> hz = parse_frequency_reply(reply[0]);
  if (!hz) return RigResult::unreadable;
  reading.hz = *hz;
  reading.mode = -1;
  // A server that did not answer the mode question is not asked again on this connection;
  // only the frequency decides whether it is still there.
  if (mode_unanswered_) return RigResult::ok;
  result = ask("m", 2, reply);
  // Only silence or a broken connection stops later mode queries; after a refusal the mode is
  // asked for again at the next read.
  if (result == RigResult::lost) mode_unanswered_ = true;
  if (result == RigResult::ok) {
    if (const auto m = mode_from_rig_name(reply[0])) reading.mode = *m;
    long long width = 0;
    if (signed_number(reply[1], width) && width > 0) reading.passband_hz = static_cast<long>(width);
  }
  return RigResult::ok;
}

std::optional<double> parse_strength_reply(std::string_view line) {
  // strtod() needs a terminated string, which a view does not promise.
  const std::string text(line);
  char* end = nullptr;
  const double db = std::strtod(text.c_str(), &end);
  // Rejects text without a number as well as "nan", "inf" and values too large for a double.
  if (end == text.c_str() || !std::isfinite(db)) return std::nullopt;
  while (*end == ' ' || *end == '\r') ++end;
  // Only blanks and carriage returns may follow: "-12\r" gives -12, "-12 dB" nothing.
  if (*end != '\0') return std::nullopt;
  return db;
}

// The caller's value is changed only on success; a server's "RPRT -11" comes back as unsupported
// through ask().
RigResult NetRigDriver::read_strength(double& db) {
  std::vector<std::string> reply;
  const RigResult result = ask("l STRENGTH", 1, reply);
  if (result != RigResult::ok) return result;
  const std::optional<double> value = parse_strength_reply(reply[0]);
  if (!value) return RigResult::unreadable;
  db = *value;
  return RigResult::ok;
}

}  // namespace meridan
