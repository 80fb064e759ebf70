// Whether a window manager looks after the program's window: without one, nobody carries out
// a request for full screen, so the program places the window itself.
#pragma once

#include <SDL.h>

namespace meridan {

// True when a window manager that understands full-screen requests runs, and on every video
// driver other than X11 (where windows are always managed); false on an X display without one.
bool window_manager_running(SDL_Window* window);

}  // namespace meridan
