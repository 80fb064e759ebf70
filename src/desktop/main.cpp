// meridan: the program on the desktop, with an SDL2 window and the real serial port.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/program_info.h"
#include "app/rig_adapter.h"
#include "desktop/cursor_image.h"
#include "desktop/heap_use.h"
#include "desktop/key_queue.h"
#include "desktop/local_clock.h"
#include "desktop/run_endings.h"
#include "desktop/sdl_events.h"
#include "desktop/sdl_keyboard.h"
#include "desktop/sdl_list_window.h"
#include "desktop/sdl_pointer.h"
#include "desktop/sdl_window.h"
#include "desktop/usage_text.h"
#include "platform/posix_serial.h"
#include "rig/hamlib_driver.h"
#include "rig/hamlib_library.h"
#include "rig/rig_options.h"
#include "rig/rig_source.h"
#include "rigctl/rigctl_server.h"

namespace {

struct Options {
  bool desktop = false;  // started from the desktop's menu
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
    const meridan::Result<meridan::OptionTaken> rig_option =
        meridan::take_rig_option(argc, argv, i, options.rig);
    if (!rig_option) {
      std::cout << rig_option.reason() << '\n';
      options.bad = true;
    } else if (rig_option == meridan::OptionTaken::yes) {
      // Taken into options.rig.
    } else if (arg == "--desktop") {
      options.desktop = true;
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
                   " [--aux-width HZ] [--desktop] | --list-rigs\n";
      options.bad = true;
    }
  }
  return options;
}

void remember(const meridan::RigOptions& rig) {
  const meridan::Result<meridan::RememberStatus> remembered = meridan::remember_rig_choice(rig);
  if (!remembered) std::cout << remembered.reason() << '\n';
}

// A start from the desktop's menu runs where the desktop keeps a program's files:
// $XDG_DATA_HOME/meridan, or ~/.local/share/meridan. False (with the reason printed) when that
// folder cannot be made or entered.
bool enter_desktop_folder() {
  std::string base;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // Only an absolute path counts, as the desktop's rules say.
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      std::cout << "Neither XDG_DATA_HOME nor HOME names a folder for MERIDAN's files.\n";
      return false;
    }
    base = std::string(home) + "/.local/share";
  }
  const std::filesystem::path folder = std::filesystem::path(base) / "meridan";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || chdir(folder.c_str()) != 0) {
    std::cout << "The folder " << folder.string() << " for MERIDAN's files cannot be used: "
              << (error ? error.message() : std::string(std::strerror(errno))) << ".\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  meridan::share_one_heap();
  if (meridan::answered_info_option(argc, argv, "meridan", meridan::kUsageText, std::cout))
    return 0;
  // A start-up error is printed on standard output and ends the program with status 1; from
  // the menu (--desktop) an error about the receiver opens the receiver setup instead.
  Options options = parse_options(argc, argv);
  if (options.bad) return 1;
  if (options.rig.list) {
    if (const auto& library = meridan::hamlib_calls(); !library) {
      std::cout << library.reason() << '\n';
      return 1;
    }
    std::cout << meridan::hamlib_model_list();
    return 0;
  }
  if (options.desktop && !enter_desktop_folder()) return 1;
  // The receiver: the serial line of MERIDAN.INI, or the rig chosen now or remembered.
  std::unique_ptr<meridan::RigReceiver> receiver;
  std::optional<std::string> receiver_error;
  // The rig to keep in MERIDAN.RIG once MERIDAN has really started with it: a run that could
  // not open its window keeps no new choice.
  std::optional<meridan::RigOptions> to_remember;
  {
    const meridan::Result<meridan::RigOptions> settled = meridan::settle_rig_choice(options.rig);
    if (!settled) {
      if (!options.desktop) {
        std::cout << settled.reason() << '\n';
        return 1;
      }
      receiver_error = settled.reason();
    } else {
      const meridan::RigOptions& rig = *settled;
      std::string error;
      if (rig.model > 0) {
        auto made = meridan::make_rig_receiver(rig);
        if (made) {
          receiver = std::move(*made);
        } else {
          error = made.reason();
        }
      }
      if (rig.model > 0 && !receiver) {
        if (!options.desktop) {
          std::cout << error << '\n';
          return 1;
        }
        receiver_error = error;
      } else if (rig.forget) {
        // --rig none forgets the remembered rig at once, window or not.
        remember(rig);
      } else {
        to_remember = rig;
      }
    }
  }
  // The port is opened before anything else, so a port in use ends the program before the
  // window or the serial port are touched.
  std::unique_ptr<meridan::RigctlServer> rigctld;
  if (options.rigctld) {
    meridan::ListenResult opened = meridan::RigctlServer::open(options.rigctld_at);
    if (!opened) {
      std::cout << opened.reason() << '\n';
      return 1;
    }
    rigctld = std::move(*opened);
    if (rigctld->exposed()) std::cout << rigctld->exposure_warning() << std::endl;
  }

  int status = 0;
  std::unique_ptr<meridan::Receiver> receiver_left;
  {
    meridan::CursorImage cursor;
    meridan::KeyQueue keys;
    meridan::SdlWindow window(cursor);
    meridan::SdlPointer pointer(window, cursor);
    meridan::SdlListWindow list_window;
    meridan::SdlEvents events(window, pointer, keys, &list_window);
    meridan::SdlKeyboard keyboard(events, keys);
    meridan::LocalClock clock;
    meridan::PosixSerialDevice serial;
    meridan::Platform platform{window, pointer, keyboard, clock, serial, &list_window};

    meridan::App app(platform, std::cout, std::cerr);
    meridan::RigSource rig_source;
    app.use_receiver_source(rig_source);
    if (options.desktop) app.set_up_receiver_on_port_error();
    if (receiver_error) app.start_with_receiver_error(*receiver_error);
    meridan::AppRigControl rig(app);
    std::optional<meridan::RigctlDuty> port_duty;
    if (rigctld) {
      port_duty.emplace(*rigctld, rig);
      app.add_background_duty(*port_duty);
    }
    // Started at the end of start-up, once start-up has said what it wants, so MERIDAN's state
    // is what a rig that answers at once is given.
    if (receiver) app.use_receiver(std::move(receiver));
    // The application shows each frame itself, at the end of start-up and of every pass.
    meridan::treat_hangup_as_quit();
    if (!app.start()) return app.exit_status();
    if (to_remember) remember(*to_remember);
    meridan::save_on_display_loss([&app] { app.save_without_display(); });
    // Set when only the duties' descriptors ended the last wait: nothing else happened since
    // the pass before, and serving the duties is the whole of this one.
    bool duties_woke = false;
    // The wait's descriptors, kept from one pass to the next.
    std::vector<int> read_fds;
    std::vector<int> write_fds;
    while (!app.ended()) {
      // Background duties (the port) are served inside every pass, prompt open or not; the
      // wait wakes for their descriptors as for window events.
      const std::uint64_t shown = window.shown_count();
      if (!(duties_woke ? app.serve_duties(events.readable()) : app.pass())) break;
      read_fds.clear();
      write_fds.clear();
      app.duty_wait_fds(read_fds, write_fds);
      // Commands waiting for the serial line go out when it can take more.
      int within_ms = -1;
      if (const auto wake = app.line_wake()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*wake - std::chrono::steady_clock::now());
        within_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, 1000));
      }
      // A scan's settle time or hold ends the wait when it is over.
      if (const auto scan_in = app.scan_wake_in_ms()) {
        const int ms = static_cast<int>(std::clamp<long long>(*scan_in, 0, 1000));
        within_ms = within_ms < 0 ? ms : std::min(within_ms, ms);
      }
      // After serving the duties alone, nothing that reads the window system's events has run
      // unless a frame was shown.
      const bool untouched = duties_woke && window.shown_count() == shown;
      duties_woke =
          events.wait_between_passes(app.wants_pass(), read_fds, write_fds, within_ms, untouched);
      // Closing the window, SIGINT and SIGTERM end the program as the EXIT button does.
      if (events.quit_requested() && !app.ended()) app.exit_program();
    }
    status = app.exit_status();
    // The receiver outlives the window: it is ended below, within a limit.
    receiver_left = app.release_receiver();
  }  // the window closes here
  // The state is saved. A rig that does not answer is given a second to take what is still
  // waiting; past that the process ends without it, as nothing of the run depends on it now.
  if (receiver_left && !receiver_left->stop_within(std::chrono::seconds(1))) {
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
  }
  return status;
}
