// A pseudo-terminal whose far end reads slowly, as a receiver on a slow serial line takes the
// bytes: the program's side is linked under a name (./COM1), and the reader keeps every byte
// with the time it was taken.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace meridan::testing {

class SlowPty {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SlowPty(double bytes_per_second) : rate_(bytes_per_second) {}
  ~SlowPty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
  }
  SlowPty(const SlowPty&) = delete;
  SlowPty& operator=(const SlowPty&) = delete;

  // Makes the pair, links the program's side as `link` and starts reading.
  bool open(const std::string& link) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return false;
    const char* slave = ::ptsname(master_);
    if (slave == nullptr || ::symlink(slave, link.c_str()) != 0) return false;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    opened_ = Clock::now();
    reader_ = std::thread([this] { read_slowly(); });
    return true;
  }

  // Everything read so far.
  std::string bytes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    for (const auto& [at, byte] : taken_) all += byte;
    return all;
  }
  // What was read at or after `since`.
  std::string bytes_since(Clock::time_point since) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string after;
    for (const auto& [at, byte] : taken_) {
      if (at >= since) after += byte;
    }
    return after;
  }
  // Returns once nothing has come for `quiet` (or after `limit`).
  void wait_quiet(Clock::duration quiet, Clock::duration limit) const {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      const auto now = Clock::now();
      Clock::time_point last;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        last = taken_.empty() ? Clock::time_point{} : taken_.back().first;
      }
      if (now - std::max(last, opened_) >= quiet || now >= deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  void read_slowly() {
    std::size_t count = 0;
    while (!stop_) {
      // As many bytes as the rate allows since the reading began, a few at a time.
      const double allowed = rate_ * std::chrono::duration<double>(Clock::now() - started_).count();
      const std::size_t room = std::min<std::size_t>(
          allowed > static_cast<double>(count) ? static_cast<std::size_t>(allowed) - count : 0, 16);
      if (room == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 10) <= 0) {
        // An idle line does not save up: the rate counts from now.
        started_ =
            Clock::now() - std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(static_cast<double>(count) / rate_));
        continue;
      }
      std::array<char, 16> buffer{};
      const ssize_t got = ::read(master_, buffer.data(), room);
      if (got <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      const auto now = Clock::now();
      const std::lock_guard<std::mutex> lock(mutex_);
      for (ssize_t i = 0; i < got; ++i)
        taken_.emplace_back(now, buffer[static_cast<std::size_t>(i)]);
      count += static_cast<std::size_t>(got);
    }
  }

  double rate_;
  int master_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  Clock::time_point opened_;
  Clock::time_point started_ = Clock::now();  // the reader's own
  mutable std::mutex mutex_;
  std::vector<std::pair<Clock::time_point, char>> taken_;
};

}  // namespace meridan::testing
