// meridan-scan-drive: runs the scan's engine against a receiver on the rigctl protocol (tune
// with "F", read with "l STRENGTH"), one request at a time, and prints each stop and what the
// run took. The system tests and the step-rate benchmark drive receivers with it until the
// program itself scans.
//
//   meridan-scan-drive HOST:PORT [options] (--segment LOW HIGH STEP | --list KHZ,KHZ,...)
//     --settle MS --margin DB --hold MS --offset DB --stay   the scan's settings
//     --rounds N          rounds through the plan before it ends (default 1)
//     --label KHZ=NAME    a label (repeatable), to name the stops
//
// Output: "stop KHZ DB TEXT" for each stop (TEXT as the message line shows it), then
// "steps N seconds S steps_per_second R reply_ms_per_step M step_ms P".
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "labels/label_list.h"
#include "scan/s_meter.h"
#include "scan/scan_engine.h"
#include "scan/scan_stop.h"

namespace {

using namespace meridan;
using Clock = std::chrono::steady_clock;

class RigctlClient {
 public:
  bool connect_to(const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    for (addrinfo* a = found; a; a = a->ai_next) {
      fd_ = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
      if (fd_ >= 0 && ::connect(fd_, a->ai_addr, a->ai_addrlen) == 0) break;
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
    }
    ::freeaddrinfo(found);
    return fd_ >= 0;
  }
  ~RigctlClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Sends one command and returns the first line of the answer; nullopt when the link fails.
  std::optional<std::string> ask(const std::string& command) {
    const std::string line = command + "\n";
    if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
      return std::nullopt;
    }
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string answer = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return answer;
      }
      char chunk[512];
      const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

std::vector<double> khz_list(const char* text) {
  std::vector<double> khz;
  for (const char* p = text; *p;) {
    char* end = nullptr;
    khz.push_back(std::strtod(p, &end));
    if (end == p) break;
    p = *end == ',' ? end + 1 : end;
  }
  return khz;
}

int usage() {
  std::fprintf(stderr,
               "usage: meridan-scan-drive HOST:PORT [--settle MS] [--margin DB] [--hold MS] "
               "[--offset DB] [--stay] [--rounds N] [--label KHZ=NAME]... "
               "(--segment LOW HIGH STEP | --list KHZ,...)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string address = argv[1];
  const std::size_t colon = address.rfind(':');
  if (colon == std::string::npos) return usage();
  ScanSettings settings;
  double offset = 0.0;
  long long rounds = 1;
  ScanPlan plan;
  LabelList labels;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--settle" && more) {
      settings.settle_ms = std::atoi(argv[++i]);
    } else if (arg == "--margin" && more) {
      settings.margin_db = std::atoi(argv[++i]);
    } else if (arg == "--hold" && more) {
      settings.hold_ms = std::atoi(argv[++i]);
    } else if (arg == "--offset" && more) {
      offset = std::atof(argv[++i]);
    } else if (arg == "--stay") {
      settings.after_stop = AfterStop::stay;
    } else if (arg == "--rounds" && more) {
      rounds = std::atoll(argv[++i]);
    } else if (arg == "--label" && more) {
      const std::string label = argv[++i];
      const std::size_t equals = label.find('=');
      if (equals == std::string::npos) return usage();
      labels.store_label(label.substr(equals + 1), std::atof(label.substr(0, equals).c_str()));
    } else if (arg == "--segment" && i + 3 < argc) {
      plan = segment_plan(std::atof(argv[i + 1]), std::atof(argv[i + 2]), std::atoi(argv[i + 3]));
      i += 3;
    } else if (arg == "--list" && more) {
      plan = list_plan(khz_list(argv[++i]));
    } else {
      return usage();
    }
  }
  RigctlClient rig;
  if (!rig.connect_to(address.substr(0, colon), address.substr(colon + 1))) {
    std::fprintf(stderr, "meridan-scan-drive: cannot connect to %s\n", address.c_str());
    return 1;
  }
  const Clock::time_point begin = Clock::now();
  const auto now_ms = [begin] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
  };
  const long long readings_wanted = rounds * static_cast<long long>(plan.khz.size());
  ScanEngine engine;
  Result<ScanActions> started =
      engine.start(plan, settings, StrengthReport::reported, static_cast<std::int64_t>(now_ms()));
  if (!started) {
    std::fprintf(stderr, "meridan-scan-drive: %s\n", started.reason().c_str());
    return 1;
  }
  std::chrono::nanoseconds reply_time{};
  long long steps = 0;
  ScanActions actions = *started;
  for (;;) {
    ScanActions next;
    for (const ScanAction& a : actions) {
      ScanActions more;
      if (a.event == ScanEvent::tune) {
        const Clock::time_point asked = Clock::now();
        const auto answer = rig.ask("F " + std::to_string(std::llround(a.khz * 1000.0)));
        reply_time += Clock::now() - asked;
        if (!answer) return std::fprintf(stderr, "meridan-scan-drive: the link failed\n"), 1;
        more = engine.tuned(a.step, now_ms());
      } else if (a.event == ScanEvent::read) {
        const Clock::time_point asked = Clock::now();
        const auto answer = rig.ask("l STRENGTH");
        reply_time += Clock::now() - asked;
        if (!answer) return std::fprintf(stderr, "meridan-scan-drive: the link failed\n"), 1;
        char* end = nullptr;
        const double db = std::strtod(answer->c_str(), &end);
        ++steps;
        more = end == answer->c_str()
                   ? engine.no_reading(a.step, now_ms())
                   : engine.reading(a.step, strength_over_s9(db, offset), now_ms());
      } else if (a.event == ScanEvent::stopped) {
        const std::string text =
            stop_message_text(a.khz, a.db, stop_name(labels, ScheduleDetails{}, a.khz));
        std::printf("stop %g %.1f %s\n", a.khz, a.db, text.c_str());
      }
      next.insert(next.end(), more.begin(), more.end());
    }
    actions = std::move(next);
    if (!engine.running() || steps >= readings_wanted) break;
    if (!actions.empty()) continue;
    // The engine never waits: the driver sleeps until its next deadline, as the pass would.
    if (const auto due = engine.next_deadline()) {
      const auto wait = *due - now_ms();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    actions = engine.advance(now_ms());
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  const double count = static_cast<double>(steps);
  const double reply_ms =
      steps ? std::chrono::duration<double, std::milli>(reply_time).count() / count : 0.0;
  std::printf("steps %lld seconds %.3f steps_per_second %.1f reply_ms_per_step %.3f step_ms %.3f\n",
              steps, seconds, count / seconds, reply_ms, steps ? seconds * 1000.0 / count : 0.0);
  return 0;
}
