// Reading one prompt line from the key queue while the window stays alive.
#include "desktop/sdl_keyboard.h"

#include <algorithm>

#include "screen/surface.h"

namespace meridan {

namespace {

// The message line starts at column 3 and is cleared over 74 cells: the echo of the answer
// stays on it.
constexpr std::size_t kMessageCells = 74;

}  // namespace

LineEnd SdlKeyboard::read_line(std::string_view prompt, std::string& line,
                               const std::function<void(std::string_view)>& echo) {
  line.clear();
  // The prompt is shown followed by "> ".
  const std::size_t room = kMessageCells > prompt.size() + 2
                               ? std::max<std::size_t>(kMessageCells - prompt.size() - 2, 1)
                               : 1;
  for (;;) {
    while (const auto key = keys_.pop()) {
      if (*key == KeyQueue::kEnter) return LineEnd::entered;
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
    window_.refresh();
    if (events_.quit_requested() || !window_.is_open()) return LineEnd::quit;
    events_.wait_once(1000);
  }
}

}  // namespace meridan
