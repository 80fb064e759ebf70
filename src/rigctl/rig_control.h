// What the network port may read and change of the receiver: MERIDAN's own state, since the
// receiver itself is never read. The application implements it.
#pragma once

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
};

}  // namespace meridan
