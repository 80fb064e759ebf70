// A network rig spoken to directly in the rigctl line protocol: rigctld, an SDR program's
// remote control, or any other server of that protocol.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/unique_fd.h"
#include "rig/rig_driver.h"

namespace meridan {

// The capabilities a server's \dump_state reply gives; what it leaves out keeps the
// defaults of RigFeatures.
RigFeatures parse_dump_state(std::string_view reply);
// A set command's reply line ("RPRT 0", "RPRT -11"): ok, unsupported, refused, or unreadable
// for anything else.
RigResult parse_set_reply(std::string_view line);
// The frequency in Hz of an `f` reply line ("7100000", "7100000.000000"), or nothing when it
// holds no whole number.
std::optional<long long> parse_frequency_reply(std::string_view line);

// The dB of an `l STRENGTH` reply line ("-43", "-9.9"), or nothing when it holds no number.
std::optional<double> parse_strength_reply(std::string_view line);

class NetRigDriver final : public RigDriver {
 public:
  NetRigDriver(std::string host, std::string port,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  ~NetRigDriver() override;
  NetRigDriver(const NetRigDriver&) = delete;
  NetRigDriver& operator=(const NetRigDriver&) = delete;

  std::string describe() const override;
  RigOpening open() override;
  void close() override;
  RigResult set_frequency(long long hz) override;
  RigResult set_mode(int mode, long passband_hz) override;
  RigResult set_agc(RigAgc agc) override;
  RigResult set_attenuator(int db) override;
  RigResult store_channel(int channel) override;
  RigResult recall_channel(int channel) override;
  RigResult read(RigReading& reading) override;
  RigResult read_strength(double& db) override;

 private:
  // Sends one line and reads `lines` lines of reply (fewer when the server answers RPRT).
  RigResult ask(const std::string& line, int lines, std::vector<std::string>& reply);
  RigResult set(const std::string& line);
  // ok, or lost when the line does not come (or go) in time or the connection broke.
  RigResult read_line(std::string& line, std::chrono::steady_clock::time_point deadline);
  RigResult send_all(const std::string& text);

  std::string host_;
  std::string port_;
  std::chrono::milliseconds timeout_;
  UniqueFd fd_;
  std::string input_;
  bool mode_unanswered_ = false;  // the server gave no answer when asked the mode
};

}  // namespace meridan
