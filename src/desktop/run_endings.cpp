// Saving the run when it ends by a hang-up or a lost display.
#include "desktop/run_endings.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace meridan {

namespace {

void on_hangup(int) {
  // Async-signal-safe: the quit handling of SIGTERM does the rest in the main loop.
  ::kill(::getpid(), SIGTERM);
}

// Xlib's handler takes only a display pointer, so what it must do is kept here: the one piece
// of state of this kind, set once before the window is served.
std::function<void()>& display_loss_action() {
  static std::function<void()> action;
  return action;
}

int on_display_loss(void*) {
  // The action says what became of the settings; without one nothing was saved.
  if (display_loss_action()) {
    display_loss_action()();
  } else {
    std::fputs("The display connection is lost.\n", stderr);
  }
  ::_exit(1);
}

}  // namespace

void treat_hangup_as_quit() {
  struct sigaction action {};
  action.sa_handler = on_hangup;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGHUP, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

void save_on_display_loss(std::function<void()> save) {
  // The X library that the window already uses, not a second copy: RTLD_NOLOAD finds it only
  // when it is loaded.
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  const auto set_handler = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler"));
  if (set_handler == nullptr) return;
  display_loss_action() = std::move(save);
  set_handler(on_display_loss);
}

}  // namespace meridan
