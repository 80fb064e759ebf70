// The network port's view of the application: slot F, the mode buttons and the typed-frequency
// path, in the units the protocol uses; and the port as a duty of every pass.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "app/app.h"
#include "panel/toggle_switch.h"
#include "rigctl/rig_control.h"
#include "rigctl/rigctl_server.h"

namespace meridan {

class AppRigControl final : public RigControl {
 public:
  explicit AppRigControl(App& app) : app_(app) {}

  long long frequency_hz() const override { return std::llround(app_.tuned_khz() * 1000.0); }
  // hz is a multiple of 10 (the receiver's unit); the typed-frequency path takes kHz.
  bool set_frequency_hz(long long hz) override {
    return app_.request_frequency(static_cast<double>(hz) / 1000.0);
  }
  int mode() const override { return app_.selected_mode(); }
  bool set_mode(int n) override { return app_.press_mode(n); }
  long passband_hz() const override { return app_.reported_passband_hz(); }
  int agc() const override { return app_.switch_state(kAgc); }
  bool set_agc(int state) override { return app_.set_switch_state(kAgc, state); }
  bool attenuator_on() const override { return app_.switch_state(kAtten) == 1; }
  bool set_attenuator(bool on) override { return app_.set_switch_state(kAtten, on ? 1 : 0); }
  std::optional<int> strength_db() const override {
    const std::optional<double> db = app_.strength_db();
    if (!db) return std::nullopt;
    return static_cast<int>(std::lround(*db));
  }

 private:
  App& app_;
};

class RigctlDuty final : public BackgroundDuty {
 public:
  RigctlDuty(RigctlServer& server, RigControl& rig) : server_(server), rig_(rig) {}
  void serve() override { server_.serve(rig_); }
  void serve_readable(std::span<const int> readable) override {
    server_.serve_readable(rig_, readable);
  }
  bool wants_pass() const override { return server_.backlog(); }
  void add_wait_fds(std::vector<int>& read_fds, std::vector<int>& write_fds) const override {
    server_.add_wait_fds(read_fds, write_fds);
  }

 private:
  RigctlServer& server_;
  RigControl& rig_;
};

}  // namespace meridan
