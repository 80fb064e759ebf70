// The rig library, loaded into the process the first time a rig of its own is wanted (a model
// chosen, its list of models asked for): a run on the serial line never maps it. Its header
// gives the types; its calls are found by name in the loaded library.
#pragma once

#include <hamlib/rig.h>

#include "platform/result.h"

namespace meridan {

// The library's name as the loader finds it: the soname of its Debian package (libhamlib4).
inline constexpr const char* kHamlibLibrary = "libhamlib.so.4";

// Every call of the library MERIDAN makes.
// clang-format off
#define MERIDAN_HAMLIB_CALLS(X) \
  X(rig_set_debug) \
  X(rigerror2) \
  X(rig_token_lookup) \
  X(rig_set_conf) \
  X(rig_init) \
  X(rig_open) \
  X(rig_close) \
  X(rig_cleanup) \
  X(rig_passband_wide) \
  X(rig_passband_normal) \
  X(rig_passband_narrow) \
  X(rig_has_set_level) \
  X(rig_has_get_level) \
  X(rig_set_freq) \
  X(rig_get_freq) \
  X(rig_set_mode) \
  X(rig_get_mode) \
  X(rig_set_level) \
  X(rig_get_level) \
  X(rig_set_mem) \
  X(rig_vfo_op) \
  X(rig_strrmode) \
  X(rig_strstatus) \
  X(rig_check_backend) \
  X(rig_load_all_backends) \
  X(rig_get_caps) \
  X(rig_list_foreach)
// clang-format on

// The calls, each under the library's own name.
struct HamlibCalls {
#define MERIDAN_HAMLIB_CALL(name) decltype(&::name) name = nullptr;
  MERIDAN_HAMLIB_CALLS(MERIDAN_HAMLIB_CALL)
#undef MERIDAN_HAMLIB_CALL
};

// The library's calls, the library loaded on the first request; or why it cannot be loaded
// ("The rig library (libhamlib.so.4) cannot be loaded: ..."). Either is settled once for the
// process: the library stays loaded until the program ends.
const Result<const HamlibCalls*>& hamlib_calls();

}  // namespace meridan
