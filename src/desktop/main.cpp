// meridan: the program on the desktop, with an SDL2 window and the real serial port.
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "desktop/cursor_image.h"
#include "desktop/key_queue.h"
#include "desktop/local_clock.h"
#include "desktop/rig_adapter.h"
#include "desktop/run_endings.h"
#include "desktop/sdl_events.h"
#include "desktop/sdl_keyboard.h"
#include "desktop/sdl_pointer.h"
#include "desktop/sdl_window.h"
#include "platform/posix_serial.h"
#include "rigctl/rigctl_server.h"

namespace {

struct Options {
  bool rigctld = false;
  std::string rigctld_at;  // "" for the default address
  bool bad = false;
};

// --rigctld [PORT | ADDR:PORT]: the following word is taken as the address unless it is
// another option.
Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--rigctld") {
      options.rigctld = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') options.rigctld_at = argv[++i];
    } else if (arg.rfind("--rigctld=", 0) == 0) {
      options.rigctld = true;
      options.rigctld_at = std::string(arg.substr(std::strlen("--rigctld=")));
    } else {
      std::cout << "Unknown option " << arg << ". Usage: meridan [--rigctld [PORT|ADDR:PORT]]\n";
      options.bad = true;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse_options(argc, argv);
  if (options.bad) return 1;
  // The port is opened before anything else, so a port in use ends the program before the
  // window or the serial port are touched.
  std::unique_ptr<meridan::RigctlServer> rigctld;
  if (options.rigctld) {
    std::string error;
    rigctld = meridan::RigctlServer::open(options.rigctld_at, error);
    if (!rigctld) {
      std::cout << error << '\n';
      return 1;
    }
    if (rigctld->exposed()) std::cout << rigctld->exposure_warning() << std::endl;
  }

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
  meridan::AppRigControl rig(app);
  // The application shows each frame itself, at the end of start-up and of every pass.
  meridan::treat_hangup_as_quit();
  if (!app.start()) return app.exit_status();
  meridan::save_on_display_loss([&app] { app.save_without_display(); });
  const std::vector<int> no_fds;
  while (!app.ended()) {
    if (!app.pass()) break;
    // Served after the pass, so a frequency set here is pending when the wait looks.
    if (rigctld) rigctld->serve(rig);
    events.wait_between_passes(app.wants_pass(), rigctld ? rigctld->wait_fds() : no_fds,
                               rigctld ? rigctld->write_fds() : no_fds);
    // Closing the window, SIGINT and SIGTERM end the program as the EXIT button does.
    if (events.quit_requested() && !app.ended()) app.exit_program();
  }
  return app.exit_status();
}
