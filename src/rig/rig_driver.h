// The blocking calls a rig backend makes to one receiver, and what it learns of the receiver
// when it connects. Only the rig's own thread calls a driver.
#pragma once

#include <array>
#include <string>

#include "platform/result.h"
#include "rig/rig_commands.h"

namespace meridan {

enum class RigResult {
  ok,
  unsupported,  // the receiver has no such setting
  refused,      // the receiver rejected the value
  unreadable,   // the receiver answered, but not in the protocol's words
  lost,         // no answer, or the connection broke: the receiver must be connected again
};

struct RigFeatures {
  std::array<bool, 7> modes{true, true, true, true, true, true, true};  // per D0..D6
  // Passband in Hz per mode and wide/normal/narrow; 0 lets the rig choose its normal one.
  std::array<std::array<long, 3>, 7> passband_hz{};
  bool agc = true;
  bool attenuator = true;
  int attenuator_db = 10;  // the rig's first attenuator step
  bool memory = false;     // 200 channels of its own with store and recall
};

// A receiver's state as read back: the frequency, the mode index 0..6 or -1 for a mode
// without a button, and the passband in Hz (0 when the rig did not say).
struct RigReading {
  long long hz = 0;
  int mode = -1;
  long passband_hz = 0;
};

using RigOpening = Result<RigFeatures, RigResult>;

class RigDriver {
 public:
  virtual ~RigDriver() = default;
  // "Hamlib Dummy (model 1) on 127.0.0.1:4532": for messages.
  virtual std::string describe() const = 0;
  // Connects, and gives what it learnt of the receiver; on a failure, the reason with how it
  // failed (lost, refused) as its code.
  virtual RigOpening open() = 0;
  virtual void close() = 0;
  virtual RigResult set_frequency(long long hz) = 0;
  virtual RigResult set_mode(int mode, long passband_hz) = 0;
  virtual RigResult set_agc(RigAgc agc) = 0;
  // 0 for off.
  virtual RigResult set_attenuator(int db) = 0;
  virtual RigResult store_channel(int channel) = 0;
  virtual RigResult recall_channel(int channel) = 0;
  virtual RigResult read(RigReading& reading) = 0;
  // The signal strength as the receiver reports it, in dB (over S9 as the rig library defines
  // it; dBFS for some SDR programs); unsupported when the receiver reports none.
  virtual RigResult read_strength(double& /*db*/) { return RigResult::unsupported; }
};

}  // namespace meridan
