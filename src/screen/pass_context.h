// What a pass of the main loop tells each control it drives.
#pragma once

namespace meridan {

struct PassContext {
  // The first pass of the run: the controls take their start-up state wherever the pointer
  // is, instead of acting on a press.
  bool initial_pass = true;
};

}  // namespace meridan
