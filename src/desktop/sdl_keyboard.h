// Line input for the prompts from the desktop keyboard, echoed through the caller.
#pragma once

#include "desktop/key_queue.h"
#include "desktop/sdl_events.h"
#include "platform/platform.h"

namespace meridan {

class SdlKeyboard final : public Keyboard {
 public:
  SdlKeyboard(SdlEvents& events, KeyQueue& keys) : events_(events), keys_(keys) {}

  void begin_line() override;
  // Printable ASCII is added, Backspace takes the last character back, Enter ends the line,
  // Escape leaves it. Closing the window (or SIGINT, SIGTERM) gives quit.
  LineEnd take_keys(std::string_view prompt, std::string& line,
                    const std::function<void(std::string_view)>& echo) override;
  std::optional<KeyPress> take_key(KeyScope scope) override;
  // The queue's code for a key that never reaches a prompt, or nothing for the others.
  static std::optional<char> command_code(Key key);

 private:
  SdlEvents& events_;
  KeyQueue& keys_;
};

}  // namespace meridan
