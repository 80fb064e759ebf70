// Loading the rig library and finding its calls.
#include "rig/hamlib_library.h"

#include <dlfcn.h>

#include <string>

namespace meridan {

namespace {

Result<const HamlibCalls*> load() {
  using Loaded = Result<const HamlibCalls*>;
  const auto unloadable = [](const char* why) {
    return Loaded::refused(std::string("The rig library (") + kHamlibLibrary +
                           ") cannot be loaded: " + (why ? why : "no reason given") + ".");
  };
  // Its own symbols stay out of the global scope; it is never unloaded, as the models it
  // registers live for the whole process.
  void* const handle = dlopen(kHamlibLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return unloadable(dlerror());
  // Written once, here, before any caller sees it.
  static HamlibCalls calls;
#define MERIDAN_HAMLIB_FIND(name)                                            \
  calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(handle, #name)); \
  if (!calls.name) return unloadable(dlerror());
  MERIDAN_HAMLIB_CALLS(MERIDAN_HAMLIB_FIND)
#undef MERIDAN_HAMLIB_FIND
  return &calls;
}

}  // namespace

const Result<const HamlibCalls*>& hamlib_calls() {
  // Process-wide, as the loader's own record is: a shared library is loaded once per process,
  // and every driver and model list shares it. The first caller loads it (the initialisation of
  // a local static runs once, whichever thread comes first).
  static const Result<const HamlibCalls*> loaded = load();
  return loaded;
}

}  // namespace meridan
