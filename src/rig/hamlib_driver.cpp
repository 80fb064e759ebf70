// The rig library's calls behind the driver interface, and its list of models.
#include "rig/hamlib_driver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "rig/hamlib_library.h"

namespace meridan {

namespace {

// D0..D6 as the library's modes.
constexpr rmode_t kModes[7] = {RIG_MODE_RTTY, RIG_MODE_CW, RIG_MODE_USB, RIG_MODE_LSB,
                               RIG_MODE_AM,   RIG_MODE_FM, RIG_MODE_FAX};

RigResult result_of(int code) {
  if (code == RIG_OK) return RigResult::ok;
  switch (-code) {
    case RIG_ENAVAIL:
    case RIG_ENIMPL:
      return RigResult::unsupported;
    case RIG_ETIMEOUT:
    case RIG_EIO:
      return RigResult::lost;
    case RIG_EPROTO:
      return RigResult::unreadable;
    default:
      return RigResult::refused;
  }
}

// The library prints its traces on the error output unless told otherwise.
void quiet(const HamlibCalls& lib) {
  lib.rig_set_debug(RIG_DEBUG_NONE);
}

// The short reason a rig could not be opened: the system's for a device that could not be
// used, the library's message for its error code otherwise. (The library's rigerror() gives
// its whole debug trace in some versions, not the reason.)
std::string open_failure(const HamlibCalls& lib, int code, int system_error) {
  if (-code == RIG_EIO && system_error != 0) return std::strerror(system_error);
  std::string text = lib.rigerror2(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

Result<void> set_conf(const HamlibCalls& lib, RIG* rig, const std::string& key,
                      const std::string& value) {
  const token_t token = lib.rig_token_lookup(rig, key.c_str());
  if (token == RIG_CONF_END || lib.rig_set_conf(rig, token, value.c_str()) != RIG_OK) {
    return Result<void>::refused("setting " + key + "=" + value + " not accepted");
  }
  return {};
}

}  // namespace

HamlibDriver::HamlibDriver(HamlibRigSetup setup) : setup_(std::move(setup)) {
  if (const Result<const HamlibCalls*>& calls = hamlib_calls()) {
    lib_ = *calls;
    quiet(*lib_);
  }
  name_ = hamlib_model_name(setup_.model).value_or("");
}

HamlibDriver::~HamlibDriver() {
  close();
}

std::string HamlibDriver::describe() const {
  std::string text = name_ + " (model " + std::to_string(setup_.model) + ")";
  if (!setup_.file.empty()) text += " on " + setup_.file;
  return text;
}

RigOpening HamlibDriver::open() {
  const auto refused = [](std::string why) {
    return RigOpening::refused(std::move(why), RigResult::refused);
  };
  close();
  if (!lib_) return refused(hamlib_calls().reason());
  mode_unanswered_ = false;
  rig_ = lib_->rig_init(static_cast<rig_model_t>(setup_.model));
  if (!rig_) return refused("unknown model");
  if (!setup_.file.empty()) {
    if (const Result<void> set = set_conf(*lib_, rig_, "rig_pathname", setup_.file); !set) {
      return refused(set.reason());
    }
  }
  if (!setup_.speed.empty()) {
    if (const Result<void> set = set_conf(*lib_, rig_, "serial_speed", setup_.speed); !set) {
      return refused(set.reason());
    }
  }
  for (const std::string& pair : setup_.conf) {
    const std::size_t eq = pair.find('=');
    if (eq == std::string::npos) return refused("setting " + pair + " has no =");
    if (const Result<void> set = set_conf(*lib_, rig_, pair.substr(0, eq), pair.substr(eq + 1));
        !set) {
      return refused(set.reason());
    }
  }
  errno = 0;
  const int code = lib_->rig_open(rig_);
  if (code != RIG_OK) return RigOpening::refused(open_failure(*lib_, code, errno), RigResult::lost);

  RigFeatures features;

  const rig_state& state = rig_->state;
  rmode_t modes = 0;
  for (int i = 0; i < HAMLIB_FRQRANGESIZ && !RIG_IS_FRNG_END(state.rx_range_list[i]); ++i) {
    modes |= state.rx_range_list[i].modes;
  }
  for (std::size_t m = 0; m < 7; ++m) {
    features.modes[m] = (modes & kModes[m]) != 0;
    features.passband_hz[m] = {lib_->rig_passband_wide(rig_, kModes[m]),
                               lib_->rig_passband_normal(rig_, kModes[m]),
                               lib_->rig_passband_narrow(rig_, kModes[m])};
    for (long& width : features.passband_hz[m]) {
      if (width <= 0) width = features.passband_hz[m][1];
    }
  }
  features.agc = lib_->rig_has_set_level(rig_, RIG_LEVEL_AGC) != 0;
  features.attenuator_db = state.attenuator[0];
  features.attenuator =
      lib_->rig_has_set_level(rig_, RIG_LEVEL_ATT) != 0 && state.attenuator[0] > 0;

  memory_numbers_.clear();
  for (int i = 0; i < HAMLIB_CHANLSTSIZ && !RIG_IS_CHAN_END(state.chan_list[i]); ++i) {
    const chan_t& c = state.chan_list[i];
    if (c.type != RIG_MTYPE_MEM) continue;
    for (int n = c.startc; n <= c.endc && memory_numbers_.size() < 200; ++n) {
      memory_numbers_.push_back(n);
    }
  }
  // The library keeps a set of flags in an enum: read it as the bits it holds.
  unsigned ops = 0;
  static_assert(sizeof ops == sizeof rig_->caps->vfo_ops);
  std::memcpy(&ops, &rig_->caps->vfo_ops, sizeof ops);
  features.memory =
      memory_numbers_.size() >= 200 && (ops & RIG_OP_FROM_VFO) != 0 && (ops & RIG_OP_TO_VFO) != 0;
  return features;
}

void HamlibDriver::close() {
  if (!rig_) return;
  lib_->rig_close(rig_);
  lib_->rig_cleanup(rig_);
  rig_ = nullptr;
}

RigResult HamlibDriver::set_frequency(long long hz) {
  return result_of(lib_->rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(hz)));
}

RigResult HamlibDriver::set_mode(int mode, long passband_hz) {
  return result_of(lib_->rig_set_mode(rig_, RIG_VFO_CURR, kModes[mode],
                                      passband_hz > 0 ? passband_hz : RIG_PASSBAND_NORMAL));
}

RigResult HamlibDriver::set_agc(RigAgc agc) {
  value_t value{};
  value.i = static_cast<int>(agc);
  return result_of(lib_->rig_set_level(rig_, RIG_VFO_CURR, RIG_LEVEL_AGC, value));
}

RigResult HamlibDriver::set_attenuator(int db) {
  value_t value{};
  value.i = db;
  return result_of(lib_->rig_set_level(rig_, RIG_VFO_CURR, RIG_LEVEL_ATT, value));
}

RigResult HamlibDriver::store_channel(int channel) {
  const int code =
      lib_->rig_set_mem(rig_, RIG_VFO_CURR, memory_numbers_.at(static_cast<std::size_t>(channel)));
  if (code != RIG_OK) return result_of(code);
  return result_of(lib_->rig_vfo_op(rig_, RIG_VFO_CURR, RIG_OP_FROM_VFO));
}

RigResult HamlibDriver::recall_channel(int channel) {
  const int code =
      lib_->rig_set_mem(rig_, RIG_VFO_CURR, memory_numbers_.at(static_cast<std::size_t>(channel)));
  if (code != RIG_OK) return result_of(code);
  return result_of(lib_->rig_vfo_op(rig_, RIG_VFO_CURR, RIG_OP_TO_VFO));
}

RigResult HamlibDriver::read(RigReading& reading) {
  freq_t hz = 0;
  int code = lib_->rig_get_freq(rig_, RIG_VFO_CURR, &hz);
  if (code != RIG_OK) return result_of(code);
  // The library's frequency is a double: one no long long holds, or no number at all, is a
  // reply that could not be read.
  if (!(hz > -9e18 && hz < 9e18)) return RigResult::unreadable;
  reading.hz = std::llround(hz);
  rmode_t mode = RIG_MODE_NONE;
  pbwidth_t width = 0;
  // A rig that cannot say its mode still reports its frequency; one that did not answer the
  // question is not asked again on this connection.
  reading.mode = -1;
  if (mode_unanswered_) return RigResult::ok;
  code = lib_->rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width);
  if (code == RIG_OK) {
    reading.passband_hz = width > 0 ? static_cast<long>(width) : 0;
    for (int m = 0; m < 7; ++m) {
      if (mode == kModes[m]) reading.mode = m;
    }
    if (reading.mode < 0) {
      if (const auto alias = mode_from_rig_name(lib_->rig_strrmode(mode))) reading.mode = *alias;
    }
  } else if (result_of(code) == RigResult::lost) {
    mode_unanswered_ = true;
  }
  return RigResult::ok;
}

RigResult HamlibDriver::read_strength(double& db) {
  if (lib_->rig_has_get_level(rig_, RIG_LEVEL_STRENGTH) == 0) return RigResult::unsupported;
  value_t value{};
  const int code = lib_->rig_get_level(rig_, RIG_VFO_CURR, RIG_LEVEL_STRENGTH, &value);
  if (code != RIG_OK) return result_of(code);
  db = value.i;
  return RigResult::ok;
}

std::optional<std::string> hamlib_model_name(int model) {
  const Result<const HamlibCalls*>& calls = hamlib_calls();
  if (!calls) return std::nullopt;
  const HamlibCalls& lib = **calls;
  quiet(lib);
  // The model's own backend first, as the library's rig_init finds it: loading every backend
  // registers every model and holds more than a megabyte for the rest of the run. All of them
  // only when that one does not know the model.
  const auto id = static_cast<rig_model_t>(model);
  lib.rig_check_backend(id);
  const rig_caps* caps = lib.rig_get_caps(id);
  if (!caps) {
    lib.rig_load_all_backends();
    caps = lib.rig_get_caps(id);
  }
  if (!caps) return std::nullopt;
  return std::string(caps->mfg_name ? caps->mfg_name : "") + " " +
         (caps->model_name ? caps->model_name : "");
}

namespace {
std::vector<const rig_caps*> all_caps(const HamlibCalls& lib) {
  quiet(lib);
  lib.rig_load_all_backends();
  std::vector<const rig_caps*> all;
  lib.rig_list_foreach(
      [](const rig_caps* caps, void* data) {
        static_cast<std::vector<const rig_caps*>*>(data)->push_back(caps);
        return 1;
      },
      &all);
  std::sort(all.begin(), all.end(),
            [](const rig_caps* a, const rig_caps* b) { return a->rig_model < b->rig_model; });
  return all;
}
}  // namespace

std::vector<HamlibModel> hamlib_models() {
  std::vector<HamlibModel> models;
  const Result<const HamlibCalls*>& calls = hamlib_calls();
  if (!calls) return models;
  for (const rig_caps* caps : all_caps(**calls)) {
    models.push_back({static_cast<int>(caps->rig_model), caps->mfg_name ? caps->mfg_name : "",
                      caps->model_name ? caps->model_name : ""});
  }
  return models;
}

std::string hamlib_model_list() {
  const Result<const HamlibCalls*>& calls = hamlib_calls();
  if (!calls) return {};
  const HamlibCalls& lib = **calls;
  const std::vector<const rig_caps*> all = all_caps(lib);
  std::string text =
      " Rig #  Mfg                    Model                   Version         Status      Macro\n";
  for (const rig_caps* caps : all) {
    char line[256];
    std::snprintf(line, sizeof line, "%6u  %-23s%-24s%-16s%-12s%s\n", caps->rig_model,
                  caps->mfg_name, caps->model_name, caps->version, lib.rig_strstatus(caps->status),
                  caps->macro_name ? caps->macro_name : "(null)");
    text += line;
  }
  return text;
}

}  // namespace meridan

#if defined(__SANITIZE_ADDRESS__)
// The rig library keeps its registry of models for the whole life of the process and never
// frees it: not a leak of this program's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libhamlib.so\n";
}
#endif
