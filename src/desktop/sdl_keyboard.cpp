// Taking a prompt's keys from the key queue, a pass at a time.
#include "desktop/sdl_keyboard.h"

#include <SDL.h>

#include <algorithm>

#include "screen/layout.h"

namespace meridan {

void SdlKeyboard::begin_line() {
  keys_.drop_stale(SDL_GetTicks());
}

LineEnd SdlKeyboard::take_keys(std::string_view prompt, std::string& line,
                               const std::function<void(std::string_view)>& echo) {
  // The prompt is shown followed by "> ".
  const std::size_t room = kMessageCells > prompt.size() + 2
                               ? std::max<std::size_t>(kMessageCells - prompt.size() - 2, 1)
                               : 1;
  while (const auto key = keys_.pop()) {
    if (*key == KeyQueue::kEnter) return LineEnd::entered;
    if (*key == KeyQueue::kEscape) return LineEnd::cancelled;
    if (*key == KeyQueue::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
    } else if (line.size() < room) {
      line.push_back(*key);
    } else {
      continue;
    }
    echo(line);
  }
  return events_.quit_requested() ? LineEnd::quit : LineEnd::waiting;
}

}  // namespace meridan
