// A rig driver in memory for the backend's tests: it records every call as a line of text,
// holds a frequency and mode that a test may change as a knob would, and can be made slow,
// deaf at connection or lost at the next call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rig/rig_driver.h"

namespace meridan::testing {

struct FakeRigState {
  std::mutex mutex;
  std::vector<std::string> calls;
  long long hz = 1130000;  // the built-in start frequency
  int mode = 4;
  int failed_opens = 0;                // opens still to fail
  bool lose_next = false;              // the next set fails as a pulled cable would
  bool gone = false;                   // lost: nothing answers until the rig is opened again
  std::chrono::milliseconds delay{0};  // the time the rig takes to answer a setting
  RigFeatures features;
  long reads = 0;           // readings the rig has answered
  bool hold_reads = false;  // a reading waits until released, as one still on the line
  bool read_held = false;   // a reading is waiting
  std::condition_variable read_taken;
  // The strength the rig reports on a frequency; a rig without one reads none.
  std::function<double(long long hz)> strength;

  std::vector<std::string> taken() {
    std::lock_guard lock(mutex);
    return calls;
  }
  void knob(long long new_hz, int new_mode) {
    std::lock_guard lock(mutex);
    hz = new_hz;
    mode = new_mode;
  }
  // Holds the next reading until release_reads(); true once one is held (within `limit`).
  bool hold_next_read(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    hold_reads = true;
    return read_taken.wait_for(lock, limit, [&] { return read_held; });
  }
  void release_reads() {
    {
      std::lock_guard lock(mutex);
      hold_reads = false;
    }
    read_taken.notify_all();
  }
  // True once the rig has answered `count` readings more (within `limit`).
  bool wait_reads(long count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    const long until = reads + count;
    return read_taken.wait_for(lock, limit, [&] { return reads >= until; });
  }
};

class FakeDriver final : public RigDriver {
 public:
  explicit FakeDriver(FakeRigState& state) : s_(state) {}
  std::string describe() const override { return "Fake (model 9) on test"; }
  RigOpening open() override {
    std::lock_guard lock(s_.mutex);
    if (s_.failed_opens > 0) {
      --s_.failed_opens;
      s_.calls.push_back("open failed");
      return RigOpening::refused("no answer", RigResult::lost);
    }
    s_.calls.push_back("open");
    s_.gone = false;
    return s_.features;
  }
  void close() override {}
  RigResult set_frequency(long long hz) override {
    return call("F " + std::to_string(hz), [&] { s_.hz = hz; });
  }
  RigResult set_mode(int mode, long width) override {
    return call("M " + std::to_string(mode) + " " + std::to_string(width), [&] { s_.mode = mode; });
  }
  RigResult set_agc(RigAgc agc) override {
    return call("AGC " + std::to_string(static_cast<int>(agc)), [] {});
  }
  RigResult set_attenuator(int db) override {
    return call("ATT " + std::to_string(db), [] {});
  }
  RigResult store_channel(int channel) override {
    return call("STORE " + std::to_string(channel), [] {});
  }
  RigResult recall_channel(int channel) override {
    return call("RECALL " + std::to_string(channel), [] {});
  }
  RigResult read(RigReading& reading) override {
    std::unique_lock lock(s_.mutex);
    if (s_.hold_reads) {
      s_.read_held = true;
      s_.read_taken.notify_all();
      s_.read_taken.wait(lock, [this] { return !s_.hold_reads; });
      s_.read_held = false;
    }
    if (s_.gone) return RigResult::lost;
    reading.hz = s_.hz;
    reading.mode = s_.mode;
    ++s_.reads;
    s_.read_taken.notify_all();
    return RigResult::ok;
  }
  RigResult read_strength(double& db) override {
    std::lock_guard lock(s_.mutex);
    if (!s_.strength) return RigResult::unsupported;
    if (s_.gone) return RigResult::lost;
    db = s_.strength(s_.hz);
    return RigResult::ok;
  }

 private:
  template <typename Change>
  RigResult call(std::string text, Change change) {
    std::chrono::milliseconds delay;
    {
      std::lock_guard lock(s_.mutex);
      delay = s_.delay;
    }
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    std::lock_guard lock(s_.mutex);
    if (s_.lose_next) {
      s_.lose_next = false;
      s_.gone = true;
      s_.calls.push_back("lost: " + text);
      return RigResult::lost;
    }
    s_.calls.push_back(text);
    change();
    return RigResult::ok;
  }

  FakeRigState& s_;
};

}  // namespace meridan::testing
