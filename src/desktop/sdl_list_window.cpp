// The station list's SDL window: opening at its remembered place, its events, its place.
#include "desktop/sdl_list_window.h"

#include "desktop/sdl_keyboard.h"
#include "platform/take_front.h"
#include "screen/layout.h"

namespace meridan {

namespace {

// The window an event is for; 0 for events of no window.
std::uint32_t event_window(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    default:
      return 0;
  }
}

// A key pressed in the list: the command keys, and Enter, Backspace and Escape.
std::optional<Key> list_key_of(const SDL_Keysym& sym) {
  switch (sym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::enter;
    case SDLK_BACKSPACE:
      return Key::backspace;
    case SDLK_ESCAPE:
      return Key::escape;
    default:
      return command_key(sym);
  }
}

}  // namespace

bool SdlListWindow::open_window(const WindowPlace& place) {
  closed_ = false;
  presses_.clear();
  keys_.clear();
  if (!window_.open_at(place)) return false;
  last_place_ = window_.place();
  return true;
}

void SdlListWindow::close_window() {
  if (!window_.is_open()) return;
  last_place_ = window_.place();
  window_.close();
  presses_.clear();
  keys_.clear();
}

WindowPlace SdlListWindow::window_place() const {
  return window_.is_open() ? window_.place() : last_place_;
}

std::optional<WindowPress> SdlListWindow::take_window_press() {
  return take_front(presses_);
}

std::optional<KeyPress> SdlListWindow::take_window_key() {
  return take_front(keys_);
}

bool SdlListWindow::take_window_closed() {
  const bool closed = closed_;
  closed_ = false;
  return closed;
}

bool SdlListWindow::take_event(const SDL_Event& event) {
  const std::uint32_t id = window_.id();
  if (id == 0 || event_window(event) != id) return false;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        const SDL_Point at = window_.screen_point(event.button.x, event.button.y);
        if (at.x >= 0 && at.x < kScreenWidth && at.y >= 0 && at.y < kScreenHeight) {
          presses_.push_back({at.x, at.y});
        }
      }
      break;
    case SDL_TEXTINPUT:
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        if (*c >= ' ' && *c <= '~') keys_.push_back({Key::character, *c});
      }
      break;
    case SDL_KEYDOWN:
      // F2 closes the list: held down, it must not open and close it over and over.
      if (event.key.repeat != 0 && event.key.keysym.sym == SDLK_F2) break;
      if (const std::optional<Key> key = list_key_of(event.key.keysym)) {
        keys_.push_back({*key, 0});
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_ENTER:
          // The screen draws its own cursor; over the list the system's shows.
          SDL_ShowCursor(SDL_ENABLE);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          SDL_ShowCursor(SDL_DISABLE);
          break;
        default:
          break;
      }
      window_.invalidate();
      break;
    default:
      break;
  }
  return true;
}

}  // namespace meridan
