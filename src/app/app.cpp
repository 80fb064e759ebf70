// Start-up, the main loop's pass and EXIT, over the records of the run.
#include "app/app.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "app/settings.h"
#include "dial/chart.h"
#include "dial/range_bar.h"
#include "dial/tuning.h"
#include "dial/zoom.h"
#include "labels/label_files.h"
#include "labels/label_search.h"
#include "link/link.h"
#include "link/serial_port.h"
#include "panel/button_group.h"
#include "panel/clock.h"
#include "panel/memory_channels.h"
#include "panel/toggle_switch.h"
#include "screen/layout.h"
#include "screen/pointer.h"
#include "screen/surface.h"
#include "screen/text.h"

namespace meridan {

namespace {
constexpr std::string_view kTitle = "MERIDAN  Shortwave Receiver Control";
}  // namespace

struct App::State {
  State(Platform& p, std::ostream& o, std::ostream& e)
      : platform(p), out(o), err(e), pointer(p.pointer), link(p.serial, surface) {}

  Platform& platform;
  std::ostream& out;
  std::ostream& err;

  Surface surface;
  Pointer pointer;
  Link link;
  Settings settings;

  LabelDatabase labels;
  SearchState search;
  Chart chart;
  TuningState tuning;

  ButtonGroup ranges = range_group();
  ButtonGroup modes = mode_group();
  ButtonGroup bandwidths = bandwidth_group();
  ButtonGroup keys = function_key_group();
  Switches switches;
  ChannelPanel channels;
  ClockState clock;

  bool initial_pass = true;
  PointerStatus sample;
  PointerStatus previous;
  std::string reply;

  bool started = false;
  bool ended = false;
  int status = 0;

  SwitchTargets switch_targets() {
    return SwitchTargets{link, [this](int k) { select_database(labels, settings.datapath, k); }};
  }

  void end(int exit_status) {
    ended = true;
    status = exit_status;
  }

  bool start();
  void draw_fixed_screen();
  void set_up_pointer();
  bool pass();
  void left_press_block(int press_x, int press_y);
  void function_key(int key);
  // Runs a prompt into `reply`; false when the run ended while it waited.
  bool prompt(std::string_view text);
  void tune_found(const std::optional<std::string>& frequency);
  void exit_program();
  void save_settings();
};

bool App::State::start() {
  started = true;
  SettingsHooks hooks;
  hooks.attenuator_line = [this](const std::string& line) {
    preset_attenuator_state(switches, line);
  };
  hooks.bandwidth_line = [this](const std::string& line) { preset_selection(bandwidths, line); };
  hooks.mode_line = [this](const std::string& line) { preset_selection(modes, line); };
  hooks.agc_line = [this](const std::string& line) { preset_agc_state(switches, line); };
  read_settings(settings, link.memory(), hooks, err);

  if (!serial_open(platform.serial, settings.port, settings.baud, out)) {
    out.flush();
    end(1);
    return false;
  }
  link.send_command("H1");
  link.send_command("D5");

  if (!platform.display.open()) {
    out << "\n\nUnable to proceed.\n"
        << "Requires VGA adapter\n"
        << "   with appropriate monitor.\n";
    out.flush();
    end(0);
    return false;
  }
  draw_fixed_screen();
  set_up_pointer();
  draw_button_group(surface, ranges);
  draw_button_group(surface, modes);
  draw_button_group(surface, bandwidths);
  draw_button_group(surface, keys);
  draw_switches(surface, switches);
  platform.display.present(surface);
  return true;
}

void App::State::draw_fixed_screen() {
  draw_outer_frame(surface, 3);
  draw_panel_frame(surface);
  surface.set_colour(6);
  surface.frame_rect(170, 280, 470, 307);
  surface.frame_rect(168, 278, 472, 309);
  surface.set_colour(12);
  draw_text(surface, Align::centre, kTitle, 320, 475, Direction::horizontal);
  draw_dial_cursor(chart, surface, 10, Repaint::yes);
  draw_fine_tune(tuning, surface, 320, Full::yes);
  draw_arrow_buttons(surface);
  draw_mcm_selector(surface);
  draw_channel_panel(surface, channels, 20, 239);
}

void App::State::set_up_pointer() {
  int buttons = 0;
  if (pointer.reset(buttons) != 0) {
    out << "Mouse Driver not present\n";
    out.flush();
  }
  pointer.show();
  pointer.set_shape(kCursorHotX, kCursorHotY, kCrossHair);
  pointer.set_position(kStartX, kStartY);
}

bool App::State::pass() {
  if (ended) return false;
  {
    SwitchTargets targets = switch_targets();
    update_clock(clock, platform.clock.now(), settings.timeshift, initial_pass, surface, switches,
                 targets);
  }

  pointer.get_status(sample.buttons, sample.x, sample.y);
  dial_tuning_step(chart, tuning, link, surface, sample, previous, initial_pass);
  fine_tuning_step(tuning, link, surface, sample, previous, initial_pass);
  previous = sample;

  std::uint16_t buttons = 0;
  int count = 0;
  int press_x = 0;
  int press_y = 0;
  pointer.get_press(0, buttons, count, press_x, press_y);
  // The first pass may come before any press: its hit tests then take the pointer where it
  // is, so the groups that put the pointer back after drawing leave it there.
  if (initial_pass && count == 0) {
    press_x = sample.x;
    press_y = sample.y;
  }
  if (count > 0 || initial_pass) left_press_block(press_x, press_y);
  if (ended) return false;

  count = 0;
  int right_x = 0;
  int right_y = 0;
  pointer.get_press(1, buttons, count, right_x, right_y);
  if (count > 0) {
    right_press(chart, surface, pointer, labels.list, sample.x, right_x, right_y);
  }

  initial_pass = false;
  platform.display.present(surface);
  return true;
}

void App::State::left_press_block(int press_x, int press_y) {
  SwitchTargets targets = switch_targets();
  if (initial_pass) {
    apply_switches(switches, clock.shifted_hour, surface, targets);
  } else {
    click_switch(switches, press_x, press_y, surface, targets);
  }

  arrow_action(chart, surface, labels.list, hit_arrow_buttons(sample.x, sample.y));

  hit_mcm_selector(channels, press_x, press_y, initial_pass, surface, pointer);

  // On the first pass no press may have happened: the panel is then not looked at.
  if (!initial_pass) {
    const int channel = hit_channel_panel(channels, press_x, press_y);
    if (channel != -1) channel_press_action(channels, channel, link, surface);
  }

  const int range = button_group_hit(ranges, press_x, press_y, initial_pass, surface, pointer);
  if (range == kExitButton) {
    exit_program();
    return;
  }
  if (range >= 1) draw_range_bar(chart, surface, range);  // which also ends the zoom

  const int mode_button = button_group_hit(modes, press_x, press_y, initial_pass, surface, pointer);
  if (mode_button >= 1) link.send_command(button_command(modes, mode_button));

  const int width = button_group_hit(bandwidths, press_x, press_y, initial_pass, surface, pointer);
  if (width >= 1) link.send_command(button_command(bandwidths, width));

  const int key = button_group_hit(keys, press_x, press_y, initial_pass, surface, pointer);
  if (key >= 1 && !initial_pass) function_key(key);
}

bool App::State::prompt(std::string_view text) {
  switch (prompt_input(surface, platform.keyboard, text, reply)) {
    case LineEnd::entered:
      return true;
    case LineEnd::quit:
      exit_program();
      return false;
    case LineEnd::no_input:
      end(2);
      return false;
  }
  return false;
}

void App::State::tune_found(const std::optional<std::string>& frequency) {
  if (frequency) set_typed_frequency(tuning, link.memory(), surface, *frequency);
}

void App::State::function_key(int key) {
  switch (key) {
    case kSetFreq:
      if (prompt("Type in Frequency in KHz")) {
        set_typed_frequency(tuning, link.memory(), surface, reply);
      }
      break;
    case kDialMark:
      if (prompt("Input Dial Label")) {
        labels.list.store_label(reply, tuning.dial_khz);
        if (chart.view.zoomed) zoom_index(chart, surface, labels.list, chart.view.segment_index);
      }
      break;
    case kSaveDb:
      save_label_file(labels, surface);
      break;
    case kChanSto:
      if (prompt("Input Memory Channel")) store_channel(link, reply_integer(reply));
      break;
    case kChanRec:
      if (prompt("Recal Memory Number")) recall_channel(link, reply_integer(reply));
      break;
    case kSearch:
      if (prompt("Input Name to Search")) {
        tune_found(find_label(search, labels.list, reply, surface));
      }
      break;
    case kSrchNext:
      tune_found(find_next_label(search, labels.list, reply, surface));
      break;
    default:
      break;
  }
}

void App::State::exit_program() {
  if (ended) return;
  surface.clear_screen();
  platform.display.present(surface);
  platform.display.close();
  save_settings();
  end(0);
}

void App::State::save_settings() {
  const ReplaceResult written = write_settings_file(settings, link.memory());
  if (written.status == ReplaceStatus::failed) {
    err << "MERIDAN.INI could not be written; the settings of this run are not saved.\n"
        << written.reason << ".\n";
    err.flush();
  }
}

App::App(Platform& platform, std::ostream& out, std::ostream& err)
    : state_(std::make_unique<State>(platform, out, err)) {}

App::~App() = default;

bool App::start() {
  return state_->start();
}

bool App::pass() {
  return state_->pass();
}

bool App::wants_pass() const {
  return !state_->ended && (state_->initial_pass || state_->tuning.pending);
}

void App::exit_program() {
  if (state_->started) state_->exit_program();
}

void App::save_without_display() {
  State& s = *state_;
  if (!s.started || s.ended) return;
  s.save_settings();
  s.end(1);
}

double App::tuned_khz() const {
  return command_khz(state_->link.memory().f).value_or(0.0);
}

int App::selected_mode() const {
  return state_->modes.selected;
}

bool App::request_frequency(double khz) {
  State& s = *state_;
  if (s.ended || !s.started) return false;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", khz);
  set_typed_frequency(s.tuning, s.link.memory(), s.surface, text);
  s.platform.display.present(s.surface);
  return s.tuning.pending;
}

bool App::press_mode(int n) {
  State& s = *state_;
  if (s.ended || !s.started || n < 1 || n > static_cast<int>(s.modes.buttons.size())) return false;
  select_button(s.modes, n, s.surface);
  s.link.send_command(button_command(s.modes, n));
  s.platform.display.present(s.surface);
  return true;
}

bool App::ended() const {
  return state_->ended;
}

int App::exit_status() const {
  return state_->status;
}

const Surface& App::surface() const {
  return state_->surface;
}

}  // namespace meridan
