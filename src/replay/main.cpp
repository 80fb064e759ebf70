// meridan-replay: runs the program on the headless platform, driven by a script.
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/program_info.h"
#include "app/replay_script.h"
#include "platform/headless.h"
#include "rig/rig_source.h"
#include "screen/png.h"

namespace {

using meridan::ScriptCommand;
using meridan::ScriptOp;

constexpr std::string_view kUsage =
    "usage: meridan-replay [--serial FILE] [--no-pointer] SCRIPT\n"
    "       meridan-replay --help | --version\n"
    "Runs MERIDAN without a window, driven by the events and checks of SCRIPT.\n"
    "\n"
    "  --serial FILE  write every byte sent on the serial line to FILE\n"
    "  --no-pointer   the platform reports no pointing device\n"
    "  --help         print this text\n"
    "  --version      print the version\n"
    "\n"
    "See meridan-replay(1) for the script's commands.\n";

// Status 2 stands for a run that could not be carried out; 1 is kept for an expectation that did
// not hold.
int usage() {
  std::cerr << kUsage;
  return 2;
}

// Makes bytes readable in a message: the byte 0D after an A comes out as "A\x0D", and a quote or
// backslash gets a backslash before it.
std::string quoted(const std::string& bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    // Where char is signed, a byte such as F0 would be negative and print as FFFFFFF0; unsigned,
    // it gives two hex digits.
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 32 || u > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

class Runner {
 public:
  // The pointer setting and the receiver source are in place before start-up, which waits for the
  // first start or pass command.
  Runner(std::string script_name, const char* serial_file, bool pointer)
      : script_name_(std::move(script_name)), serial_file_(serial_file) {
    headless_.set_pointer_available(pointer);
    app_.use_receiver_source(rigs_);
  }

  // The serial file is written even when the script failed, so the bytes sent up to the failure
  // can be looked at. A failure to write it gives 2 only if the script itself gave 0.
  int run(const meridan::Script& script) {
    const int status = run_commands(script);
    if (serial_file_) {
      std::ofstream out(serial_file_, std::ios::binary | std::ios::trunc);
      out << headless_.serial_bytes();
      if (!out) {
        std::cerr << "meridan-replay: cannot write " << serial_file_ << "\n";
        return status == 0 ? 2 : status;
      }
    }
    return status;
  }

 private:
  std::string where(const ScriptCommand& cmd) const {
    return script_name_ + ":" + std::to_string(cmd.line) + ": ";
  }

  // After the program ended by itself: its status, or 2 when a prompt found no input.
  int program_status() {
    // current_ is set here, since only run_commands calls this, after pointing it at the command
    // being run.
    if (const auto& prompt = headless_.starved_prompt()) {
      std::cerr << where(*current_) << "prompt \"" << *prompt << "\" has no typed input\n";
      return 2;
    }
    return app_.exit_status();
  }

  // Runs start-up on the first call; later calls only tell whether the program is still going. A
  // pass therefore starts the program when no start command came before it.
  bool ensure_started() {
    if (started_) return !app_.ended();
    started_ = true;
    return app_.start();
  }

  // The surface of the addressed window: the screen, or the list while it is open.
  const meridan::Surface* addressed() const {
    // Null when the list is addressed but closed; run_commands rules that out before a command
    // that uses the surface.
    return list_addressed_ ? app_.list_surface() : &app_.shown_surface();
  }

  // Lines that address a window: the pointer, keys, expectations and snap.
  static bool addresses_window(ScriptOp op) {
    switch (op) {
      case ScriptOp::move:
      case ScriptOp::press:
      case ScriptOp::release:
      case ScriptOp::click:
      case ScriptOp::key:
      case ScriptOp::expect_pixel:
      case ScriptOp::expect_text:
      case ScriptOp::expect_find:
      case ScriptOp::expect_no:
      case ScriptOp::snap:
        return true;
      default:
        return false;
    }
  }

  // The pointer and keys of the list's window go to it alone.
  void list_input(const ScriptCommand& cmd) {
    // A move only records the position, for a later press to use. Releases and presses of buttons
    // other than 0 have no effect in the list's window.
    if (cmd.op == ScriptOp::move || cmd.op == ScriptOp::click) {
      list_x_ = cmd.a;
      list_y_ = cmd.b;
    }
    if ((cmd.op == ScriptOp::press || cmd.op == ScriptOp::click) && cmd.button == 0) {
      headless_.queue_window_press({list_x_, list_y_});
    }
    if (cmd.op == ScriptOp::key) headless_.queue_window_key(cmd.key);
  }

  // Stops at the first command that fails: 1 for an unmet expectation, 2 for a command that cannot
  // be carried out. When the program ends by itself, the remaining commands are not run and
  // program_status gives the result.
  int run_commands(const meridan::Script& script) {
    for (const ScriptCommand& cmd : script.commands) {
      current_ = &cmd;
      // Checked at each use and not at the window command, as the list may open or close during
      // the passes between them.
      if (addresses_window(cmd.op) && list_addressed_) {
        if (!app_.list_surface()) {
          std::cerr << where(cmd) << "expected the list window open, got it closed\n";
          return 1;
        }
        // Input for the list ends here, so the main window does not get it too. Expectations and
        // snap go on to the switch, where addressed() gives them the list's surface.
        if (cmd.op == ScriptOp::move || cmd.op == ScriptOp::press || cmd.op == ScriptOp::release ||
            cmd.op == ScriptOp::click || cmd.op == ScriptOp::key) {
          list_input(cmd);
          continue;
        }
      }
      switch (cmd.op) {
        case ScriptOp::window:
          list_addressed_ = cmd.a == 1;
          break;
        case ScriptOp::clock:
          headless_.set_time({cmd.a, cmd.b, cmd.c});
          break;
        case ScriptOp::date:
          headless_.set_date({cmd.a, cmd.b, cmd.c});
          break;
        case ScriptOp::start:
          // Also reached when an earlier pass has already done the start-up.
          if (started_) {
            std::cerr << where(cmd) << "start-up has already run\n";
            return 2;
          }
          if (!ensure_started()) return program_status();
          break;
        case ScriptOp::move:
          headless_.move(cmd.a, cmd.b);
          break;
        case ScriptOp::press:
          headless_.press_button(cmd.button);
          break;
        case ScriptOp::release:
          headless_.release_button(cmd.button);
          break;
        case ScriptOp::click:
          headless_.move(cmd.a, cmd.b);
          headless_.press_button(cmd.button);
          headless_.release_button(cmd.button);
          break;
        case ScriptOp::type:
          headless_.queue_line(cmd.text);
          break;
        case ScriptOp::escape:
          headless_.queue_line(cmd.text, meridan::LineEnd::cancelled);
          break;
        case ScriptOp::pass:
          if (!ensure_started()) return program_status();
          // A count of 0 runs start-up alone, if it has not run yet.
          for (int i = 0; i < cmd.a; ++i) {
            if (!app_.pass()) return program_status();
          }
          break;
        case ScriptOp::expect_serial: {
          // Compares only what was sent since the last such check: if that one ended at 10 bytes
          // and 16 are there now, bytes 10 to 15 are compared. An empty expected text thus demands
          // that nothing was sent in between.
          const std::string sent = headless_.serial_bytes().substr(serial_seen_);
          serial_seen_ = headless_.serial_bytes().size();
          if (sent != cmd.text) {
            std::cerr << where(cmd) << "expected " << quoted(cmd.text) << ", got " << quoted(sent)
                      << "\n";
            return 1;
          }
          break;
        }
        case ScriptOp::expect_pixel: {
          const int got = addressed()->pixel(cmd.a, cmd.b);
          if (got != cmd.c) {
            std::cerr << where(cmd) << "expected pixel (" << cmd.a << ", " << cmd.b
                      << ") = " << cmd.c << ", got " << got << "\n";
            return 1;
          }
          break;
        }
        case ScriptOp::expect_text: {
          std::string got;
          // Reads as many cells as the expected text has characters, along one row: three
          // characters at (3, 10) take columns 10, 11 and 12 of row 3.
          for (std::size_t i = 0; i < cmd.text.size(); ++i) {
            got += addressed()->text_cell(cmd.a, cmd.b + static_cast<int>(i));
          }
          if (got != cmd.text) {
            std::cerr << where(cmd) << "expected text at (" << cmd.a << ", " << cmd.b << ") "
                      << quoted(cmd.text) << ", got " << quoted(got) << "\n";
            return 1;
          }
          break;
        }
        case ScriptOp::key:
          headless_.queue_key(cmd.key);
          break;
        case ScriptOp::expect_find:
        case ScriptOp::expect_no: {
          const bool found = shown_rows_contain(cmd.text);
          // One test serves both commands: a row found fails expect_no, and none found fails
          // expect_find.
          if (found != (cmd.op == ScriptOp::expect_find)) {
            std::cerr << where(cmd) << "expected " << (found ? "no row" : "a row") << " holding "
                      << quoted(cmd.text) << ", got " << (found ? "one" : "none") << "\n";
            return 1;
          }
          break;
        }
        case ScriptOp::snap:
          if (!meridan::write_png(*addressed(), cmd.text)) {
            std::cerr << where(cmd) << "cannot write " << cmd.text << "\n";
            return 2;
          }
          break;
      }
    }
    return 0;
  }

  // True when some row of the shown screen's text cells holds `text`.
  bool shown_rows_contain(const std::string& text) const {
    const meridan::Surface& surface = *addressed();
    // Rows and columns count from 1. Each row is searched by itself, so text that runs on from one
    // row into the next is not found.
    for (int row = 1; row <= meridan::kTextRows; ++row) {
      std::string cells;
      for (int column = 1; column <= meridan::kTextColumns; ++column) {
        cells += surface.text_cell(row, column);
      }
      if (cells.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string script_name_;
  const char* serial_file_;
  // The order of these three matters: members are built as declared, platform_ comes from
  // headless_, and app_ is given platform_.
  meridan::HeadlessPlatform headless_;
  meridan::Platform platform_ = headless_.platform();
  meridan::App app_{platform_, std::cout, std::cerr};
  meridan::RigSource rigs_;
  bool started_ = false;
  // How many of the serial bytes earlier expect_serial commands have covered.
  std::size_t serial_seen_ = 0;
  bool list_addressed_ = false;  // `window list`
  int list_x_ = 0;               // the pointer in the list's window
  int list_y_ = 0;
  // Points into the script given to run(), which must outlive the run.
  const ScriptCommand* current_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before the arguments are parsed, so no script need be named.
  if (meridan::answered_info_option(argc, argv, "meridan-replay", kUsage, std::cout)) return 0;
  const char* serial_file = nullptr;
  bool pointer = true;
  const char* script_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--serial") == 0 && i + 1 < argc) {
      serial_file = argv[++i];
    } else if (std::strcmp(argv[i], "--no-pointer") == 0) {
      pointer = false;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      // A --serial with no argument after it ends up here as well. A lone "-" does not: it is
      // taken as the script's name.
      return usage();
    } else if (!script_path) {
      script_path = argv[i];
    } else {
      return usage();
    }
  }
  if (!script_path) return usage();
  std::ifstream in(script_path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened leaves the failure on in. An empty one marks only text as
  // failed, so it goes on to the parser as an empty script.
  if (!in) {
    std::cerr << "meridan-replay: cannot read " << script_path << "\n";
    return 2;
  }
  const meridan::Script script = meridan::parse_script(text.str());
  // The whole script is parsed before the Runner exists, so a malformed last line stops the run
  // before its first command.
  if (script.error) {
    std::cerr << script_path << ":" << script.error->line << ": " << script.error->message << "\n";
    return 2;
  }
  Runner runner(script_path, serial_file, pointer);
  return runner.run(script);
}
