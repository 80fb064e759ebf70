// What the network port may read and change of the receiver: MERIDAN's state, which follows
// what a rig reports back (the serial line reports nothing). The application implements it.
#pragma once

#include <optional>

namespace meridan {

class RigControl {
 public:
  virtual ~RigControl() = default;
  // The frequency the receiver is tuned to (slot F), in whole Hz.
  virtual long long frequency_hz() const = 0;
  // Tunes as a typed frequency does; `hz` is a multiple of 10. False when refused.
  virtual bool set_frequency_hz(long long hz) = 0;
  // The selected mode button: 1..7 (RTTY, CW, USB, LSB, AM, FM, FAX), 0 when none is.
  virtual int mode() const = 0;
  // As a press on mode button n (1..7). False when refused.
  virtual bool set_mode(int n) = 0;
  // The passband the receiver reported, in Hz; 0 when it reports none.
  virtual long passband_hz() const { return 0; }
  // The AGC switch: 0 Off, 1 Slow, 2 Fast; -1 for none.
  virtual int agc() const { return -1; }
  // As a press on the AGC switch that makes it show `state` (0..2). False when refused.
  virtual bool set_agc(int /*state*/) { return false; }
  // The Atten switch.
  virtual bool attenuator_on() const { return false; }
  virtual bool set_attenuator(bool /*on*/) { return false; }
  // The signal strength the receiver last reported, in whole dB over S9; nothing when it
  // reports none (the serial line) or has not yet.
  virtual std::optional<int> strength_db() const { return std::nullopt; }
};

}  // namespace meridan
