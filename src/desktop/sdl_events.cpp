// Dispatch of SDL events and the idle wait between passes.
#include "desktop/sdl_events.h"

#include <time.h>

namespace meridan {

namespace {

// Milliseconds until just after the wall clock's next whole second.
int until_next_second() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return 1000 - static_cast<int>(now.tv_nsec / 1000000) + 1;
}

}  // namespace

void SdlEvents::dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      pointer_.handle(event);
      break;
    case SDL_TEXTINPUT:
      // Only printable ASCII reaches a prompt; the bytes of other characters are dropped.
      for (const char* c = event.text.text; *c != '\0'; ++c) {
        if (*c >= ' ' && *c <= '~') keys_.push(*c);
      }
      break;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_F11:
          if (event.key.repeat == 0) window_.toggle_fullscreen();
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          keys_.push(KeyQueue::kEnter);
          break;
        case SDLK_BACKSPACE:
          keys_.push(KeyQueue::kBackspace);
          break;
        default:
          break;
      }
      break;
    case SDL_WINDOWEVENT:
      window_.invalidate();
      break;
    default:
      break;
  }
}

void SdlEvents::take_waiting() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) dispatch(event);
}

void SdlEvents::wait_between_passes(bool pass_due) {
  if (!window_.is_open()) return;
  if (pointer_.release_held()) pass_due = true;
  SDL_Event event;
  if (!pass_due && SDL_WaitEventTimeout(&event, until_next_second()) != 0) dispatch(event);
  take_waiting();
}

void SdlEvents::wait_once(int timeout_ms) {
  if (!window_.is_open()) return;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) dispatch(event);
  take_waiting();
}

}  // namespace meridan
