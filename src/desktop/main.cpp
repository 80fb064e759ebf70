// meridan: the program on the desktop, with an SDL2 window and the real serial port.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/program_info.h"
#include "app/rig_adapter.h"
#include "app/startup_errors.h"
#include "desktop/cursor_image.h"
#include "desktop/key_queue.h"
#include "desktop/local_clock.h"
#include "desktop/run_endings.h"
#include "desktop/sdl_error_box.h"
#include "desktop/sdl_events.h"
#include "desktop/sdl_keyboard.h"
#include "desktop/sdl_pointer.h"
#include "desktop/sdl_window.h"
#include "desktop/usage_text.h"
#include "platform/posix_serial.h"
#include "rig/hamlib_driver.h"
#include "rig/rig_options.h"
#include "rigctl/rigctl_server.h"

namespace {

struct Options {
  bool rigctld = false;
  std::string rigctld_at;  // "" for the default address
  bool bad = false;
  meridan::RigOptions rig;
};

// --rigctld [PORT | ADDR:PORT]: the following word is taken as the address unless it is
// another option.
Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string rig_error;
    if (meridan::take_rig_option(argc, argv, i, options.rig, rig_error)) {
      if (!rig_error.empty()) {
        std::cout << rig_error << '\n';
        options.bad = true;
      }
    } else if (arg == "--rigctld") {
      options.rigctld = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') options.rigctld_at = argv[++i];
    } else if (arg.rfind("--rigctld=", 0) == 0) {
      options.rigctld = true;
      options.rigctld_at = std::string(arg.substr(std::strlen("--rigctld=")));
    } else {
      std::cout << "Unknown option " << arg
                << ". Usage: meridan [--rigctld [PORT|ADDR:PORT]] [--rig MODEL|none]"
                   " [--rig-file DEVICE|HOST:PORT] [--rig-speed BAUD] [--rig-conf KEY=VALUE]..."
                   " [--aux-width HZ] | --list-rigs\n";
      options.bad = true;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (meridan::answered_info_option(argc, argv, "meridan", meridan::kUsageText, std::cout))
    return 0;
  // What start-up prints when it ends the program is also shown on the desktop when nobody
  // reads the terminal.
  meridan::SdlErrorBox error_box;
  meridan::StartupErrors startup_errors(std::cout, isatty(STDOUT_FILENO) == 1, error_box);
  Options options = parse_options(argc, argv);
  if (options.bad) return 1;
  if (options.rig.list) {
    startup_errors.started();  // an answer, not an error that ended start-up
    std::cout << meridan::hamlib_model_list();
    return 0;
  }
  // The receiver: the serial line of MERIDAN.INI, or the rig chosen now or remembered.
  std::unique_ptr<meridan::RigReceiver> receiver;
  {
    const meridan::Parsed<meridan::RigOptions> settled = meridan::settle_rig_choice(options.rig);
    if (!settled) {
      std::cout << settled.reason() << '\n';
      return 1;
    }
    const meridan::RigOptions& rig = *settled;
    if (rig.model > 0) {
      std::string error;
      receiver = meridan::make_rig_receiver(rig, error);
      if (!receiver) {
        std::cout << error << '\n';
        return 1;
      }
    }
    const meridan::RememberResult remembered = meridan::remember_rig_choice(rig);
    if (remembered.status == meridan::RememberStatus::failed) {
      std::cout << remembered.error << '\n';
    }
  }
  // The port is opened before anything else, so a port in use ends the program before the
  // window or the serial port are touched.
  std::unique_ptr<meridan::RigctlServer> rigctld;
  if (options.rigctld) {
    meridan::ListenResult opened = meridan::RigctlServer::open(options.rigctld_at);
    if (opened.status != meridan::ListenStatus::listening) {
      std::cout << opened.error << '\n';
      return 1;
    }
    rigctld = std::move(opened.server);
    if (rigctld->exposed()) std::cout << rigctld->exposure_warning() << std::endl;
  }

  int status = 0;
  {
    meridan::CursorImage cursor;
    meridan::KeyQueue keys;
    meridan::SdlWindow window(cursor);
    meridan::SdlPointer pointer(window, cursor);
    meridan::SdlEvents events(window, pointer, keys);
    meridan::SdlKeyboard keyboard(events, keys);
    meridan::LocalClock clock;
    meridan::PosixSerialDevice serial;
    meridan::Platform platform{window, pointer, keyboard, clock, serial};

    meridan::App app(platform, std::cout, std::cerr);
    meridan::AppRigControl rig(app);
    std::optional<meridan::RigctlDuty> port_duty;
    if (rigctld) {
      port_duty.emplace(*rigctld, rig);
      app.add_background_duty(*port_duty);
    }
    if (receiver) app.use_receiver(*receiver);
    // The application shows each frame itself, at the end of start-up and of every pass.
    meridan::treat_hangup_as_quit();
    if (!app.start()) return app.exit_status();
    startup_errors.started();
    meridan::save_on_display_loss([&app] { app.save_without_display(); });
    // Started once start-up has said what it wants, so MERIDAN's state is what a rig that
    // answers at once is given.
    if (receiver) receiver->start();
    while (!app.ended()) {
      // Background duties (the port) are served inside every pass, prompt open or not; the
      // wait wakes for their descriptors as for window events.
      if (!app.pass()) break;
      std::vector<int> read_fds;
      std::vector<int> write_fds;
      app.duty_wait_fds(read_fds, write_fds);
      // The rig's thread wakes the wait when it has something to report.
      if (receiver) read_fds.push_back(receiver->wake_fd());
      events.wait_between_passes(app.wants_pass(), read_fds, write_fds);
      // Closing the window, SIGINT and SIGTERM end the program as the EXIT button does.
      if (events.quit_requested() && !app.ended()) app.exit_program();
    }
    status = app.exit_status();
  }  // the window closes here
  // The state is saved. A rig that does not answer is given a second to take what is still
  // waiting; past that the process ends without it, as nothing of the run depends on it now.
  if (receiver && !receiver->stop_within(std::chrono::seconds(1))) {
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
  }
  return status;
}
