// A receiver state for the network port's tests: records what was set, refuses as the
// application does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rigctl/rig_control.h"

namespace meridan {

class FakeRig final : public RigControl {
 public:
  long long frequency_hz() const override { return hz; }
  bool set_frequency_hz(long long new_hz) override {
    set_calls.push_back(new_hz);
    if (on_call) on_call("F" + std::to_string(new_hz));
    if (new_hz < 90000 || new_hz > 33999000) return false;
    hz = new_hz;
    return true;
  }
  int mode() const override { return selected; }
  bool set_mode(int n) override {
    mode_calls.push_back(n);
    if (on_call) on_call("M" + std::to_string(n));
    if (n < 1 || n > 7) return false;
    selected = n;
    return true;
  }

  long passband_hz() const override { return passband; }
  int agc() const override { return agc_state; }
  bool set_agc(int state) override {
    if (on_call) on_call("G" + std::to_string(state));
    agc_state = state;
    return true;
  }
  bool attenuator_on() const override { return attenuator; }
  bool set_attenuator(bool on) override {
    if (on_call) on_call(on ? "A1" : "A0");
    attenuator = on;
    return true;
  }

  std::optional<int> strength_db() const override { return strength; }

  long long hz = 9650000;
  int selected = 5;  // AM
  long passband = 0;
  int agc_state = 1;  // Slow
  bool attenuator = false;
  std::optional<int> strength;  // none reported
  std::vector<long long> set_calls;
  std::vector<int> mode_calls;
  // Told of every setting as it is made, to check their order.
  std::function<void(const std::string&)> on_call;
};

}  // namespace meridan
