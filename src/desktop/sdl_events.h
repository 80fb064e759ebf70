// The desktop's event handling: every SDL event goes to the window, the pointer or the key
// queue; between passes it waits for input or the next second without using the processor.
#pragma once

#include <SDL.h>
#include <poll.h>

#include <vector>

#include "desktop/key_queue.h"
#include "desktop/sdl_list_window.h"
#include "desktop/sdl_pointer.h"
#include "desktop/sdl_window.h"

namespace meridan {

class SdlEvents {
 public:
  SdlEvents(SdlWindow& window, SdlPointer& pointer, KeyQueue& keys, SdlListWindow* list = nullptr)
      : window_(window), pointer_(pointer), keys_(keys), list_(list) {}

  // Between two passes: takes the waiting events; when no pass is due and none waits, sleeps
  // until the next event or the next change of the clock second. The wait also ends when one
  // of `read_fds` becomes readable or one of `write_fds` writable (the network port), and
  // after `within_ms` when that is not negative (the serial line can take more then). With
  // `window_untouched` (nothing has called the window system since the last wait took its
  // events, so none can wait unseen in its library) the wait sleeps without looking first.
  // True when those descriptors alone ended it: no event, no timeout, no signal; readable()
  // then lists those of `read_fds` it found readable.
  bool wait_between_passes(bool pass_due, const std::vector<int>& read_fds = {},
                           const std::vector<int>& write_fds = {}, int within_ms = -1,
                           bool window_untouched = false);
  // After a wait that the descriptors alone ended: those of its `read_fds` found readable.
  const std::vector<int>& readable() const { return readable_; }
  // The window was closed or the program was asked to end (SIGINT, SIGTERM).
  bool quit_requested() const { return quit_; }

 private:
  void dispatch(const SDL_Event& event);
  void take_waiting();
  // The idle wait when descriptors must be watched besides the window's events; false when
  // those descriptors alone ended it, so the window has nothing new to take.
  bool wait_with_descriptors(const std::vector<int>& read_fds, const std::vector<int>& write_fds,
                             int timeout_ms, bool window_untouched);

  SdlWindow& window_;
  SdlPointer& pointer_;
  KeyQueue& keys_;
  SdlListWindow* list_;  // the station list's window: its events are its own
  bool quit_ = false;
  std::vector<pollfd> watched_;  // the wait's list, kept from one wait to the next
  std::vector<int> readable_;
};

}  // namespace meridan
