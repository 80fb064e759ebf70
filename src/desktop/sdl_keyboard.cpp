// Taking a prompt's keys from the key queue, a pass at a time.
#include "desktop/sdl_keyboard.h"

#include <SDL.h>

#include <algorithm>

#include "screen/layout.h"

namespace meridan {

namespace {

// The keys held in the queue as control characters, in the order of their codes.
constexpr Key kCommandKeys[] = {
    Key::f1, Key::f2,   Key::f3,      Key::f4,        Key::f5,   Key::f6,  Key::f7,
    Key::f8, Key::f9,   Key::f10,     Key::f11,       Key::f12,  Key::tab, Key::shift_tab,
    Key::up, Key::down, Key::page_up, Key::page_down, Key::home, Key::end,
};

// The n-th control character that is no text key of the queue (Backspace, Enter, Escape).
constexpr char code_of(std::size_t n) {
  char code = 1;
  for (std::size_t i = 0;; ++code) {
    if (KeyQueue::is_text(code)) continue;
    if (i++ == n) return code;
  }
}

}  // namespace

std::optional<char> SdlKeyboard::command_code(Key key) {
  for (std::size_t i = 0; i < std::size(kCommandKeys); ++i) {
    if (kCommandKeys[i] == key) return code_of(i);
  }
  return std::nullopt;
}

std::optional<KeyPress> SdlKeyboard::take_key(KeyScope scope) {
  const std::optional<char> code = scope == KeyScope::commands ? keys_.take_command() : keys_.pop();
  if (!code) return std::nullopt;
  switch (*code) {
    case KeyQueue::kEnter:
      return KeyPress{Key::enter, 0};
    case KeyQueue::kEscape:
      return KeyPress{Key::escape, 0};
    case KeyQueue::kBackspace:
      return KeyPress{Key::backspace, 0};
    default:
      break;
  }
  if (*code >= ' ') return KeyPress{Key::character, *code};
  for (std::size_t i = 0; i < std::size(kCommandKeys); ++i) {
    if (code_of(i) == *code) return KeyPress{kCommandKeys[i], 0};
  }
  return std::nullopt;
}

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
    // Function keys and arrows mean nothing to a prompt.
    if (!KeyQueue::is_text(*key)) continue;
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

// The keys outside the prompts that have a meaning (F10 opens the receiver setup, the rest
// move through it).
std::optional<Key> command_key(const SDL_Keysym& sym) {
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  switch (sym.sym) {
    case SDLK_F1:
      return Key::f1;
    case SDLK_F2:
      return Key::f2;
    case SDLK_F3:
      return Key::f3;
    case SDLK_F4:
      return Key::f4;
    case SDLK_F5:
      return Key::f5;
    case SDLK_F6:
      return Key::f6;
    case SDLK_F7:
      return Key::f7;
    case SDLK_F8:
      return Key::f8;
    case SDLK_F9:
      return Key::f9;
    case SDLK_F10:
      return Key::f10;
    case SDLK_F12:
      return Key::f12;
    case SDLK_TAB:
      return shift ? Key::shift_tab : Key::tab;
    case SDLK_UP:
      return Key::up;
    case SDLK_DOWN:
      return Key::down;
    case SDLK_PAGEUP:
      return Key::page_up;
    case SDLK_PAGEDOWN:
      return Key::page_down;
    case SDLK_HOME:
      return Key::home;
    case SDLK_END:
      return Key::end;
    default:
      return std::nullopt;
  }
}

}  // namespace meridan
