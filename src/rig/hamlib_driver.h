// A receiver driven through the rig library: any of its models on a serial device, USB or
// network port.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rig/rig_driver.h"

struct s_rig;

namespace meridan {

struct HamlibCalls;

struct HamlibRigSetup {
  int model = 1;
  std::string file;               // device or HOST:PORT; "" for the model's default
  std::string speed;              // serial speed; "" for the model's default
  std::vector<std::string> conf;  // KEY=VALUE settings of the library
};

class HamlibDriver final : public RigDriver {
 public:
  explicit HamlibDriver(HamlibRigSetup setup);
  ~HamlibDriver() override;
  HamlibDriver(const HamlibDriver&) = delete;
  HamlibDriver& operator=(const HamlibDriver&) = delete;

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
  HamlibRigSetup setup_;
  const HamlibCalls* lib_ = nullptr;  // none when the library cannot be loaded
  std::string name_;                  // "Kenwood TS-480"
  s_rig* rig_ = nullptr;
  std::vector<int> memory_numbers_;  // the rig's channel numbers for MERIDAN's 0..199
  bool mode_unanswered_ = false;     // the rig gave no answer when asked its mode
};

// The maker and model name of a model the library knows, or nothing (nor when the library
// cannot be loaded).
std::optional<std::string> hamlib_model_name(int model);

// The models the library knows, one line each, as its own command-line tool lists them; ""
// when the library cannot be loaded (hamlib_calls() says why).
std::string hamlib_model_list();

struct HamlibModel {
  int model = 0;
  std::string maker;
  std::string name;
};
// The same models, in the same order; none when the library cannot be loaded.
std::vector<HamlibModel> hamlib_models();

}  // namespace meridan
