// Line input for the prompts from the desktop keyboard, echoed through the caller.
#pragma once

#include <SDL.h>

#include <optional>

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

// The keys outside the prompts that have a meaning (F2 opens the station list, F10 the
// receiver setup; the rest move through them): the function keys but F11, the arrows, the page
// keys, Tab and Shift+Tab; nothing for the others.
std::optional<Key> command_key(const SDL_Keysym& sym);

}  // namespace meridan
