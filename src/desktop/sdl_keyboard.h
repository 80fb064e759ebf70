// Line input for the prompts from the desktop keyboard, echoed through the caller.
#pragma once

#include "desktop/key_queue.h"
#include "desktop/sdl_events.h"
#include "desktop/sdl_window.h"
#include "platform/platform.h"

namespace meridan {

class SdlKeyboard final : public Keyboard {
 public:
  SdlKeyboard(SdlWindow& window, SdlEvents& events, KeyQueue& keys)
      : window_(window), events_(events), keys_(keys) {}

  // Printable ASCII is added, Backspace takes the last character back, Enter ends the line.
  // The window keeps showing frames meanwhile; closing it (or SIGINT, SIGTERM) gives quit.
  LineEnd read_line(std::string_view prompt, std::string& line,
                    const std::function<void(std::string_view)>& echo) override;

 private:
  SdlWindow& window_;
  SdlEvents& events_;
  KeyQueue& keys_;
};

}  // namespace meridan
