// Dispatch of SDL events and the idle wait between passes.
#include "desktop/sdl_events.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <optional>

#include "desktop/sdl_keyboard.h"

namespace meridan {

namespace {

// Milliseconds until just after the wall clock's next whole second.
int until_next_second() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return 1000 - static_cast<int>(now.tv_nsec / 1000000) + 1;
}

// Without the window system's descriptor the wait is cut into slices this long, so a client's
// line is answered within one slice.
constexpr int kSliceMs = 50;

void watch_list(const std::vector<int>& read_fds, const std::vector<int>& write_fds,
                std::vector<pollfd>& watched) {
  watched.clear();
  for (int fd : read_fds) watched.push_back({fd, POLLIN, 0});
  for (int fd : write_fds) watched.push_back({fd, POLLOUT, 0});
}

}  // namespace

void SdlEvents::dispatch(const SDL_Event& event) {
  if (list_ != nullptr && list_->take_event(event)) return;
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
        if (*c >= ' ' && *c <= '~') keys_.push(*c, event.text.timestamp);
      }
      break;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_F11:
          if (event.key.repeat == 0) window_.toggle_fullscreen();
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          keys_.push(KeyQueue::kEnter, event.key.timestamp);
          break;
        case SDLK_BACKSPACE:
          keys_.push(KeyQueue::kBackspace, event.key.timestamp);
          break;
        case SDLK_ESCAPE:
          keys_.push(KeyQueue::kEscape, event.key.timestamp);
          break;
        default:
          if (const std::optional<Key> key = command_key(event.key.keysym)) {
            // F2 opens and closes the list: held down, it does so once.
            if (*key == Key::f2 && event.key.repeat != 0) break;
            if (const std::optional<char> code = SdlKeyboard::command_code(*key)) {
              keys_.push(*code, event.key.timestamp);
            }
          }
          break;
      }
      break;
    case SDL_WINDOWEVENT:
      // With the list's window open, closing the screen's is no longer the last window's
      // close, which alone SDL turns into a quit.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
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

bool SdlEvents::wait_between_passes(bool pass_due, const std::vector<int>& read_fds,
                                    const std::vector<int>& write_fds, int within_ms,
                                    bool window_untouched) {
  if (!window_.is_open()) return false;
  if (pointer_.release_held()) pass_due = true;
  const int timeout =
      within_ms < 0 ? until_next_second() : std::min(within_ms, until_next_second());
  if (timeout <= 0) pass_due = true;
  SDL_Event event;
  if (!pass_due && read_fds.empty() && write_fds.empty() &&
      SDL_WaitEventTimeout(&event, timeout) != 0) {
    dispatch(event);
  }
  bool window_woke = true;
  if (!pass_due && (!read_fds.empty() || !write_fds.empty())) {
    window_woke = wait_with_descriptors(read_fds, write_fds, timeout, window_untouched);
  }
  if (window_woke) take_waiting();
  return !window_woke;
}

bool SdlEvents::wait_with_descriptors(const std::vector<int>& read_fds,
                                      const std::vector<int>& write_fds, int timeout_ms,
                                      bool window_untouched) {
  // Events already read from the window system would not wake poll(): take them first.
  if (!window_untouched) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  }
  std::vector<pollfd>& watched = watched_;
  watch_list(read_fds, write_fds, watched);
  int window_fd = window_.event_fd();
  if (window_fd >= 0) {
    // One sleep for everything: the window's connection, the sockets and the clock second.
    // A signal (SIGINT, SIGTERM) ends it early with EINTR.
    watched.push_back({window_fd, POLLIN, 0});
    // Woken by the other descriptors alone, the window has sent nothing since the events were
    // taken above; a timeout or a signal (EINTR) still takes what SDL has.
    if (poll(watched.data(), watched.size(), timeout_ms) <= 0 || watched.back().revents != 0) {
      return true;
    }
    // What the wait found is handed on, so that nobody asks the descriptors again.
    readable_.clear();
    for (std::size_t i = 0; i < read_fds.size(); ++i) {
      if (watched[i].revents != 0) readable_.push_back(watched[i].fd);
    }
    return false;
  }
  for (int left = timeout_ms; left > 0; left -= kSliceMs) {
    if (poll(watched.data(), watched.size(), 0) > 0) return true;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(left, kSliceMs)) != 0) {
      dispatch(event);
      return true;
    }
  }
  return true;
}

}  // namespace meridan
