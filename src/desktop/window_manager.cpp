// Finding the window manager on X11: it names a window of its own on the root window, and
// that window names itself again (a name left behind by a manager that has ended does not).
#include "desktop/window_manager.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(MERIDAN_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace meridan {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(MERIDAN_X11)
namespace {

// A window that no longer exists answers with an error, which must not end the program.
int ignore_error(Display*, XErrorEvent*) {
  return 0;
}

// The window the property on `window` names, or None.
Window named_window(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

bool x11_window_manager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  XSync(display, False);
  const auto old_handler = XSetErrorHandler(ignore_error);
  const Window named = named_window(display, DefaultRootWindow(display), check);
  const bool running = named != None && named_window(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(old_handler);
  return running;
}

}  // namespace
#endif

bool window_manager_running(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return true;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(MERIDAN_X11)
  if (info.subsystem == SDL_SYSWM_X11) return x11_window_manager(info.info.x11.display);
#endif
  return true;
}

}  // namespace meridan
