// meridan: the program on the desktop, with an SDL2 window and the real serial port.
#include <iostream>

#include "app/app.h"
#include "desktop/cursor_image.h"
#include "desktop/key_queue.h"
#include "desktop/local_clock.h"
#include "desktop/sdl_events.h"
#include "desktop/sdl_keyboard.h"
#include "desktop/sdl_pointer.h"
#include "desktop/sdl_window.h"
#include "platform/posix_serial.h"

int main() {
  meridan::CursorImage cursor;
  meridan::KeyQueue keys;
  meridan::SdlWindow window(cursor);
  meridan::SdlPointer pointer(window, cursor);
  meridan::SdlEvents events(window, pointer, keys);
  meridan::SdlKeyboard keyboard(window, events, keys);
  meridan::LocalClock clock;
  meridan::PosixSerialDevice serial;
  meridan::Platform platform{window, pointer, keyboard, clock, serial};

  meridan::App app(platform, std::cout, std::cerr);
  if (!app.start()) return app.exit_status();
  window.present(app.surface());
  while (!app.ended()) {
    if (!app.pass()) break;
    window.present(app.surface());
    events.wait_between_passes(app.wants_pass());
    // Closing the window, SIGINT and SIGTERM end the program as the EXIT button does.
    if (events.quit_requested() && !app.ended()) app.exit_program();
  }
  return app.exit_status();
}
