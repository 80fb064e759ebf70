// Start-up, the main loop's pass and EXIT, over the records of the run.
#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/receiver_setup.h"
#include "app/reception_prompt.h"
#include "app/rig_follow.h"
#include "app/scan_duty.h"
#include "app/station_list_window.h"
#include "app/station_readout.h"
#include "app/strength_meter.h"
#include "config/settings.h"
#include "dial/chart.h"
#include "dial/dial_layout.h"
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
#include "platform/device_access.h"
#include "rig/channel_file.h"
#include "scan/s_meter.h"
#include "scan/scan_plan.h"
#include "scan/scan_settings.h"
#include "scan/scan_stop.h"
#include "screen/layout.h"
#include "screen/message_line.h"
#include "screen/pass_context.h"
#include "screen/pointer.h"
#include "screen/surface.h"

namespace meridan {

namespace {
constexpr std::string_view kOutOfRange = "Frequency Out of Range.";
// The open prompt's key while the SINPO prompt of F4 is open: no function key's button.
constexpr int kReceptionLogPrompt = 0;

// The receiver while none is set up: commands go nowhere.
class NoReceiver final : public Receiver {
 public:
  void send(std::string_view) override {}
  void commit() override {}
  std::vector<ReceiverReport> take_reports() override { return {}; }
  int wake_fd() const override { return -1; }
};
}  // namespace

struct App::State {
  State(Platform& p, std::ostream& o, std::ostream& e)
      : platform(p), out(o), err(e), pointer(p.pointer), link(p.serial, messages) {}

  Platform& platform;
  std::ostream& out;
  std::ostream& err;

  Surface surface;
  // Where the modules' messages appear; the whole text of one too long for it goes to `err`.
  MessageLine messages{surface, &err};
  Pointer pointer;
  Link link;
  Settings settings;
  SettingsFileState settings_file;

  LabelDatabase labels;
  SearchState search;
  Chart chart;
  TuningState tuning;

  ButtonGroup ranges = range_group();
  ButtonGroup modes = mode_group();
  ButtonGroup bandwidths = bandwidth_group();
  ButtonGroup keys = function_key_group();
  Switches switches;
  long passband_hz = 0;  // as the receiver last reported it
  // The strength in dB over S9 as the receiver last reported it; nothing while it reports none.
  std::optional<double> strength_db;
  int receptions_logged = 0;  // in this run, for the station list's marks
  ChannelPanel channels;
  ClockState clock;
  StationReadout readout;
  StationListWindow station_list;  // the second window, F2
  bool meter_due = false;          // the meter shows an older strength
  ScanSettings scan_settings;
  ScanDuty scan;
  std::vector<ReceiverReport> scan_reports;  // the rig's answers for the scan, this pass

  PassContext pass_context;  // first until the first pass has run
  PointerStatus sample;
  PointerStatus previous;
  std::string reply;

  // The prompt a function key opened, while it waits for its line.
  struct OpenPrompt {
    int key = 0;
    PromptLine line;
  };
  std::optional<OpenPrompt> open_prompt;
  std::vector<BackgroundDuty*> duties;
  Receiver* receiver = nullptr;  // a rig backend instead of the serial line
  std::unique_ptr<Receiver> owned_receiver;
  NoReceiver no_receiver;
  ReceiverSource* source = nullptr;
  // The receiver setup while it is open, drawn on a screen of its own; the main surface
  // meanwhile stays what the controls would show.
  std::optional<ReceiverSetup> setup;
  std::unique_ptr<Surface> setup_surface;  // while the setup is open
  bool setup_on_port_error = false;
  std::optional<std::string> receiver_error;  // opens the setup after the first pass
  bool watch_start_rig = false;  // whether the rig of start-up has not yet answered or failed

  bool started = false;
  bool ended = false;
  int status = 0;

  SwitchTargets switch_targets() {
    return SwitchTargets{link, [this](int k) { select_database(labels, settings.datapath, k); }};
  }

  void end(int exit_status) {
    // However the run ends, every command given before reaches the receiver.
    link.drain_line();
    ended = true;
    status = exit_status;
  }

  bool start();
  void draw_fixed_screen();
  void set_up_pointer();
  bool pass();
  void controls();
  void left_press_block(int press_x, int press_y);
  void right_press_block();
  struct FunctionKeyAction;
  static const FunctionKeyAction* function_key_action(int key);
  void function_key(int key);
  // Opens a prompt for function key `key`; its action runs once the line is entered.
  void prompt(int key, std::string_view text);
  // Takes the open prompt's keys; on Enter runs its action, on Escape just closes it.
  void serve_open_prompt();
  void prompt_entered(int key);
  void tune_found(const std::optional<std::string>& frequency);
  // F4: the SINPO prompt, whose answer logs the reception; outside prompts and the setup.
  void open_reception_log();
  void reception_answered(std::string_view answer);
  bool request_frequency(double khz);
  void exit_program();
  void follow_rig() {
    if (!receiver) return;
    std::vector<ReceiverReport> reports = receiver->take_reports();
    // From the menu, the rig of start-up that cannot be reached opens the setup (once: a rig
    // that answered and is lost later is tried again as always).
    for (const ReceiverReport& r : reports) {
      if (watch_start_rig && r.unreachable && !setup) receiver_error = r.text;
      if (r.unreachable || r.reached) watch_start_rig = false;
    }
    for (const ReceiverReport& r : reports) {
      if (r.kind == ReceiverReport::Kind::strength) {
        meter_due = meter_due || strength_db != r.db;
        strength_db = r.db;
      }
      if (r.request != 0) scan_reports.push_back(r);
    }
    FollowTargets targets{chart,    tuning,  link.memory(), modes,      bandwidths,
                          switches, surface, messages,      passband_hz};
    follow_receiver(reports, targets);
  }
  // Writes MERIDAN.INI; false (after saying why on `report`) when it is not saved.
  bool save_settings(std::ostream& report);
  void open_setup(std::string notice);
  void serve_setup();
  void close_setup(const SetupOutcome& outcome);
  void close_setup_screen() {
    setup.reset();
    setup_surface.reset();
  }
  // The receiver from now on: sent the whole state, as a reconnect does, and started.
  void swap_receiver(std::unique_ptr<Receiver> made, const std::string& text);
  void take_keys_outside_prompts();
  ScanTargets scan_targets();
  bool start_scan(ScanPlan plan);
  // What F3, F4, F6 and Escape in the station list asked for.
  void serve_station_list_asks();
  void toggle_scan();
  // F6 while a scan runs: its frequency is passed over for the rest of the scan.
  void skip_scanned();
  // The S-meter of the strength last reported ("S7", "S9+20"); empty when there is none.
  std::string s_meter() const { return strength_db ? s_meter_text(*strength_db) : std::string(); }
  // Once a pass: the scan's answers and times, then the meter.
  void serve_scan();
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
  settings_file = read_settings(settings, link.memory(), hooks, err);
  {
    const ScanSettingsRead scan_read = load_scan_settings(std::string(kScanSettingsFile));
    scan_settings = scan_read.settings;
    for (const std::string& problem : scan_read.problems) {
      err << kScanSettingsFile << ": " << problem << "\n";
    }
  }

  if (!receiver) {
    // With the setup to fall back on, the reason goes there instead of ending the run.
    const SerialOpening opened = serial_open(platform.serial, settings.port, settings.baud);
    if (!opened) {
      if (!setup_on_port_error) {
        out << opened.reason();
        out.flush();
        end(1);
        return false;
      }
      std::string text = opened.reason();
      const std::string device = opened.code().device;
      // The first line says what failed; for a device the user may not open, what to do
      // comes in a listener's words (the group to join, or that it is the system console).
      const std::optional<std::string> refusal =
          device.empty() ? std::nullopt : device_refusal(device);
      if (refusal && text.rfind("No permission", 0) == 0) {
        text = text.substr(0, text.find('\n') + 1) + *refusal;
      }
      while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
      for (char& ch : text) {
        if (ch == '\n') ch = ' ';
      }
      receiver_error = text;
      receiver = &no_receiver;
      link.set_receiver(receiver);
    }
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
  start_station_list(station_list, platform.second_window);
  watch_start_rig = setup_on_port_error && owned_receiver && receiver == owned_receiver.get();
  if (receiver) receiver->start();
  return true;
}

void App::State::draw_fixed_screen() {
  draw_outer_frame(surface, kOuterFrameColour);
  draw_panel_frame(surface);
  draw_dial_cursor(chart, surface, kDialCursorStrip.start_x, Repaint::yes);
  draw_fine_tune(tuning, surface, kFineCentre, Full::yes);
  draw_arrow_buttons(surface);
  draw_mcm_selector(surface);
  draw_channel_panel(surface, channels, kChannelPanelLeft, kChannelPanelTop);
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

// The pass: the controls in their fixed order, or the open prompt instead of them; then the
// background duties; then the frame, shown once.
bool App::State::pass() {
  if (ended) return false;
  // What waited for the serial line goes out as far as the line takes it now.
  link.serve_line();
  // What the receiver reported comes in like the pointer's sample, before anything else of
  // the pass, prompt open or not.
  follow_rig();
  if (setup) {
    serve_setup();
  } else if (open_prompt) {
    serve_open_prompt();
    if (ended) return false;
    // Once the prompt has closed, the rest of the pass it interrupted runs.
    if (!open_prompt) right_press_block();
  } else {
    controls();
    if (ended) return false;
    if (receiver_error && !open_prompt) {
      // A start-up error about the receiver: the setup, once the screen is drawn.
      open_setup(*receiver_error);
      receiver_error.reset();
    } else if (!open_prompt) {
      take_keys_outside_prompts();
      // A row pressed or entered in the list tunes as a found SEARCH label does.
      if (!setup) {
        tune_found(take_station_list_input(station_list, platform.second_window, scan.running()));
      }
      serve_station_list_asks();
    }
  }
  serve_scan();
  // Background duties: served on every pass, prompt open or not, before the frame is shown
  // so that what they change is in it.
  for (BackgroundDuty* duty : duties) duty->serve();
  if (ended) return false;
  // What this pass wants of the rig, the network port's sets included, goes to its thread.
  if (receiver) receiver->commit();
  platform.display.present(setup ? *setup_surface : surface);
  // The hour's schedule details come from the readout's copy, read once per selection.
  if (station_list.open) {
    refresh_station_list(
        station_list, platform.second_window,
        ListSources{labels, details_of(readout, labels), settings.datapath, settings.timeshift,
                    platform.clock.now(), platform.clock.today(), command_khz(link.memory().f),
                    receptions_logged, s_meter(), &scan.stops()});
  }
  return true;
}

void App::State::take_keys_outside_prompts() {
  // Only F2, F3, F4, F6, F10 and Escape mean something here; text keys are left for the next
  // prompt.
  while (const std::optional<KeyPress> key = platform.keyboard.take_key(KeyScope::commands)) {
    if (key->key == Key::f2) toggle_station_list(station_list, platform.second_window);
    if (key->key == Key::f10) {
      if (scan.running()) scan.stop();
      open_setup("");
      return;
    }
    if (key->key == Key::f4) {
      open_reception_log();
      return;
    }
    if (key->key == Key::f3) toggle_scan();
    if (key->key == Key::escape && scan.running()) scan.stop();
    if (key->key == Key::f6) skip_scanned();
  }
}

void App::State::serve_station_list_asks() {
  StationListWindow& w = station_list;
  if (w.stop_asked && scan.running()) scan.stop();
  if (w.skip_asked) skip_scanned();
  if (w.scan_asked) {
    if (scan.running()) {
      scan.stop();
    } else {
      start_scan(list_plan(shown_khz(w)));
    }
  }
  const bool log = w.log_asked;
  w.stop_asked = w.skip_asked = w.scan_asked = w.log_asked = false;
  if (log) open_reception_log();
}

ScanTargets App::State::scan_targets() {
  const TimeOfDay time = platform.clock.now();
  const CalendarDate date = platform.clock.today();
  return ScanTargets{
      [this](double khz) { return request_frequency(khz); },
      [this](std::uint64_t request) { return receiver && receiver->request_tuned(request); },
      [this](std::uint64_t request) { return receiver && receiver->request_strength(request); },
      messages, labels.list, details_of(readout, labels),
      // The clock's shifted time taken as UTC, as the import and the reception log take it.
      shifted_utc(time, date, settings.timeshift), std::string(kScanLogFile)};
}

bool App::State::start_scan(ScanPlan plan) {
  const StrengthReport report =
      receiver && receiver->reads_strength() ? StrengthReport::reported : StrengthReport::none;
  ScanTargets targets = scan_targets();
  if (const std::optional<std::string> refused = scan.start(
          std::move(plan), scan_settings, report, platform.clock.monotonic_ms(), targets)) {
    messages.show({*refused, MessageTone::notice});
    return false;
  }
  return true;
}

void App::State::skip_scanned() {
  if (!scan.running()) return;
  ScanTargets targets = scan_targets();
  scan.skip(platform.clock.monotonic_ms(), targets);
}

void App::State::toggle_scan() {
  if (scan.running()) {
    scan.stop();
    return;
  }
  const bool segment = scan_settings.source == ScanSource::segment ||
                       (scan_settings.source == ScanSource::automatic && chart.view.zoomed);
  if (segment) {
    // Only a zoomed dial has a segment; without one there is nothing to scan.
    start_scan(chart.view.zoomed
                   ? segment_plan(chart.view.start_khz, chart.view.end_khz, scan_settings.step_khz)
                   : ScanPlan{});
    return;
  }
  // The channels MERIDAN keeps: the frequency of each, as its F command holds it (10 Hz).
  std::vector<double> khz;
  for (const auto& [number, commands] : ChannelFile(std::string(kChannelFile)).all()) {
    if (commands.size() >= 9 && commands[0] == 'F') {
      if (const std::optional<double> f = command_khz(commands.substr(0, 9))) khz.push_back(*f);
    }
  }
  start_scan(list_plan(khz));
}

void App::State::serve_scan() {
  if (scan.running() || !scan_reports.empty()) {
    ScanTargets targets = scan_targets();
    scan.serve(scan_reports, platform.clock.monotonic_ms(), targets);
  }
  scan_reports.clear();
  if (meter_due && strength_db && !setup) {
    draw_strength_meter(surface, *strength_db);
    meter_due = false;
  }
}

void App::State::open_setup(std::string notice) {
  // Keys typed before it are not for it.
  platform.keyboard.begin_line();
  setup.emplace(source ? source->models() : std::vector<RigModelEntry>{},
                source ? source->devices() : std::vector<std::string>{}, std::move(notice));
  if (!setup_surface) setup_surface = std::make_unique<Surface>();
  setup->draw(*setup_surface);
}

void App::State::serve_setup() {
  // The clock and its hourly database switch go on; what they draw stays on the main surface.
  {
    SwitchTargets targets = switch_targets();
    update_clock(clock, platform.clock.now(), settings.timeshift, pass_context, surface, switches,
                 targets);
  }
  // No press reaches the controls, and no movement made meanwhile counts as a new sample.
  pointer.get_status(sample.buttons, sample.x, sample.y);
  previous = sample;
  for (int button = 0; button < 2; ++button) {
    std::uint16_t buttons = 0;
    int count = 0;
    int x = 0;
    int y = 0;
    pointer.get_press(button, buttons, count, x, y);
  }
  bool changed = false;
  while (setup) {
    const std::optional<KeyPress> key = platform.keyboard.take_key(KeyScope::all);
    if (!key) break;
    changed = true;
    if (const std::optional<SetupOutcome> outcome = setup->take(*key)) close_setup(*outcome);
  }
  if (setup && changed) setup->draw(*setup_surface);
}

void App::State::close_setup(const SetupOutcome& outcome) {
  switch (outcome.kind) {
    case SetupOutcome::Kind::left:
      break;
    case SetupOutcome::Kind::serial: {
      settings.port = outcome.port;
      settings.baud = outcome.baud;
      settings.port_line = "port=" + outcome.port;
      settings.baud_line = "baud=" + std::to_string(outcome.baud);
      if (!save_settings(err)) {
        messages.show({"MERIDAN.INI could not be written; the serial line is not changed.",
                       MessageTone::failure});
        break;
      }
      if (source && !source->forget_rig()) {
        messages.show({"MERIDAN.RIG could not be removed; the rig in it is used at the next start.",
                       MessageTone::failure});
        break;
      }
      messages.show({outcome.port + " at " + std::to_string(outcome.baud) +
                         " baud is kept in MERIDAN.INI and used from the next start.",
                     MessageTone::success});
      break;
    }
    case SetupOutcome::Kind::rig:
    case SetupOutcome::Kind::monitor: {
      if (!source) {
        setup->refuse("This program has no rig library.");
        return;
      }
      MadeReceiver made = outcome.kind == SetupOutcome::Kind::rig ? source->connect(outcome.choice)
                                                                  : source->monitor();
      if (!made.receiver) {
        setup->refuse(made.text);
        return;
      }
      close_setup_screen();
      swap_receiver(std::move(made.receiver), made.text);
      return;
    }
  }
  close_setup_screen();
}

void App::State::swap_receiver(std::unique_ptr<Receiver> made, const std::string& text) {
  follow_rig();  // the old receiver's last news first
  // A scan and the strength belong to the receiver they were read from: the strip is left
  // blank until the new one reports a strength.
  scan.stop();
  if (strength_db) {
    strength_db.reset();
    clear_strength_meter(surface);
  }
  std::unique_ptr<Receiver> old = std::move(owned_receiver);
  owned_receiver = std::move(made);
  receiver = owned_receiver.get();
  link.set_receiver(receiver);
  // The whole state, as the receiver gets it at start-up and after a reconnect.
  link.send_command("H1");
  receiver->commit();
  receiver->start();
  old.reset();
  messages.show({text, MessageTone::success});
}

void App::State::controls() {
  {
    SwitchTargets targets = switch_targets();
    update_clock(clock, platform.clock.now(), settings.timeshift, pass_context, surface, switches,
                 targets);
  }

  pointer.get_status(sample.buttons, sample.x, sample.y);
  dial_tuning_step(chart, tuning, link, surface, sample, previous, pass_context);
  fine_tuning_step(tuning, link, surface, sample, previous, pass_context);
  previous = sample;

  std::uint16_t buttons = 0;
  int count = 0;
  int press_x = 0;
  int press_y = 0;
  pointer.get_press(0, buttons, count, press_x, press_y);
  // Any press of a control ends a scan.
  if (count > 0 && scan.running()) scan.stop();
  // The first pass may come before any press: its hit tests then take the pointer where it
  // is, so the groups that put the pointer back after drawing leave it there.
  if (pass_context.initial_pass && count == 0) {
    press_x = sample.x;
    press_y = sample.y;
  }
  if (count > 0 || pass_context.initial_pass) left_press_block(press_x, press_y);
  if (ended) return;
  // A prompt opened by a function key holds the rest of the pass until it closes.
  if (!open_prompt) right_press_block();
  pass_context.initial_pass = false;
}

void App::State::right_press_block() {
  std::uint16_t buttons = 0;
  int count = 0;
  int right_x = 0;
  int right_y = 0;
  pointer.get_press(1, buttons, count, right_x, right_y);
  if (count > 0) {
    right_press(chart, surface, pointer, labels.list, sample.x, right_x, right_y);
  }
  // Never while a prompt is open: this block runs only once it has closed.
  update_station_readout(readout, chart.view, labels, surface, sample);
}

void App::State::left_press_block(int press_x, int press_y) {
  SwitchTargets targets = switch_targets();
  if (pass_context.initial_pass) {
    apply_switches(switches, clock.shifted_hour, surface, targets);
  } else {
    click_switch(switches, press_x, press_y, surface, targets);
  }

  arrow_action(chart, surface, labels.list, hit_arrow_buttons(sample.x, sample.y));

  hit_mcm_selector(channels, press_x, press_y, pass_context, surface, pointer);

  // On the first pass no press may have happened: the panel is then not looked at.
  if (!pass_context.initial_pass) {
    const int channel = hit_channel_panel(channels, press_x, press_y);
    if (channel != -1) channel_press_action(channels, channel, link, surface);
  }

  const int range = button_group_hit(ranges, press_x, press_y, pass_context, surface, pointer);
  if (range == kExitButton) {
    exit_program();
    return;
  }
  if (range >= 1) draw_range_bar(chart, surface, range);  // which also ends the zoom

  const int mode_button = button_group_hit(modes, press_x, press_y, pass_context, surface, pointer);
  if (mode_button >= 1) link.send_command(button_command(modes, mode_button));

  const int width = button_group_hit(bandwidths, press_x, press_y, pass_context, surface, pointer);
  if (width >= 1) link.send_command(button_command(bandwidths, width));

  const int key = button_group_hit(keys, press_x, press_y, pass_context, surface, pointer);
  if (key >= 1 && !pass_context.initial_pass) function_key(key);
}

void App::State::prompt(int key, std::string_view text) {
  platform.keyboard.begin_line();
  open_prompt = OpenPrompt{key, show_prompt(surface, text)};
  // A line typed ahead (or a script's) is taken at once, in the pass that opened the prompt.
  serve_open_prompt();
}

void App::State::serve_open_prompt() {
  switch (serve_prompt(surface, platform.keyboard, open_prompt->line)) {
    case LineEnd::waiting:
      return;
    case LineEnd::entered: {
      const int key = open_prompt->key;
      std::string answer = close_prompt(surface, open_prompt->line);
      open_prompt.reset();
      // The SINPO code is no reply: SRCH NEXT still searches for the last one.
      if (key == kReceptionLogPrompt) {
        reception_answered(answer);
        return;
      }
      reply = std::move(answer);
      prompt_entered(key);
      return;
    }
    case LineEnd::cancelled:
      // Left with Escape: the line is cleared, nothing else happens.
      close_prompt(surface, open_prompt->line);
      open_prompt.reset();
      return;
    case LineEnd::quit:
      close_prompt(surface, open_prompt->line);
      open_prompt.reset();
      exit_program();
      return;
    case LineEnd::no_input:
      open_prompt.reset();
      end(2);
      return;
  }
}

void App::State::tune_found(const std::optional<std::string>& frequency) {
  if (frequency) set_typed_frequency(tuning, link.memory(), surface, *frequency);
}

// What each function key does, in one place: a key with a prompt acts on the line entered at
// it, one without acts at once.
struct App::State::FunctionKeyAction {
  int key;
  std::string_view prompt;
  void (*act)(State& s);
};

const App::State::FunctionKeyAction* App::State::function_key_action(int key) {
  static constexpr FunctionKeyAction kActions[] = {
      {kSetFreq, "Type in Frequency in KHz",
       [](State& s) { set_typed_frequency(s.tuning, s.link.memory(), s.surface, s.reply); }},
      {kDialMark, "Input Dial Label",
       [](State& s) {
         s.labels.list.store_label(s.reply, s.tuning.dial_khz);
         if (s.chart.view.zoomed) {
           zoom_index(s.chart, s.surface, s.labels.list, s.chart.view.segment_index);
         }
       }},
      // The message line tells how the save went.
      {kSaveDb, "", [](State& s) { static_cast<void>(save_label_file(s.labels, s.messages)); }},
      {kChanSto, "Input Memory Channel",
       [](State& s) { store_channel(s.link, reply_integer(s.reply)); }},
      {kChanRec, "Recal Memory Number",
       [](State& s) { recall_channel(s.link, reply_integer(s.reply)); }},
      {kSearch, "Input Name to Search",
       [](State& s) { s.tune_found(find_label(s.search, s.labels.list, s.reply, s.messages)); }},
      {kSrchNext, "",
       [](State& s) {
         s.tune_found(find_next_label(s.search, s.labels.list, s.reply, s.messages));
       }},
  };
  for (const FunctionKeyAction& action : kActions) {
    if (action.key == key) return &action;
  }
  return nullptr;
}

void App::State::function_key(int key) {
  const FunctionKeyAction* action = function_key_action(key);
  if (action == nullptr) return;
  if (action->prompt.empty()) {
    action->act(*this);
  } else {
    prompt(key, action->prompt);
  }
}

void App::State::prompt_entered(int key) {
  const FunctionKeyAction* action = function_key_action(key);
  if (action != nullptr && !action->prompt.empty()) action->act(*this);
}

void App::State::open_reception_log() {
  if (ended || !started || pass_context.initial_pass || open_prompt || setup) return;
  prompt(kReceptionLogPrompt, kSinpoPrompt);
}

void App::State::reception_answered(std::string_view answer) {
  const Result<std::optional<std::string>> sinpo = parse_sinpo(answer);
  if (!sinpo) {
    prompt(kReceptionLogPrompt, sinpo_prompt_again(sinpo.reason()));
    return;
  }
  const int mode = modes.selected;
  ReceptionFacts facts;
  facts.when = shifted_utc(platform.clock.now(), platform.clock.today(), settings.timeshift);
  facts.khz = command_khz(link.memory().f).value_or(tuning.current_khz);
  facts.mode = mode >= 1 ? modes.buttons[static_cast<std::size_t>(mode - 1)].label : "";
  facts.strength_db = strength_db;
  // Beside MERIDAN.INI, in the folder MERIDAN runs in.
  const Message said = log_reception_message(
      reception_entry(facts, labels.list, details_of(readout, labels), *sinpo), "");
  if (said.tone == MessageTone::success) ++receptions_logged;
  messages.show(said);
}

bool App::State::request_frequency(double khz) {
  if (ended || !started || pass_context.initial_pass) return false;
  const bool in_range = khz >= kTypedMinKhz && khz <= kTypedMaxKhz;
  // The message line belongs to an open prompt; a refusal already on it is not drawn again.
  if (!in_range && (open_prompt || message_line_shows(surface, kOutOfRange))) return false;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", khz);
  // A frequency typed earlier and still waiting for its pass is not this one: only this
  // request's own outcome counts.
  const bool earlier_pending = tuning.pending;
  tuning.pending = false;
  set_typed_frequency(tuning, link.memory(), surface, text);
  if (!tuning.pending) {
    tuning.pending = earlier_pending;
    return false;
  }
  // Sent now, so that the next command of the client follows it on the line.
  send_slot_frequency(chart, tuning, link, surface, sample.x);
  return true;
}

void App::State::exit_program() {
  if (ended) return;
  follow_rig();  // so that the file gets what the receiver is really on
  end_station_list(station_list, platform.second_window);
  surface.clear_screen();
  platform.display.present(surface);
  platform.display.close();
  save_settings(err);
  end(0);
}

bool App::State::save_settings(std::ostream& report) {
  constexpr std::string_view kNotSaved =
      "MERIDAN.INI could not be written; the settings of this run are not saved.\n";
  if (!settings_file.left_alone_because.empty()) {
    // What it holds was never read: writing this run's lines over it would lose it.
    report << kNotSaved << "It could not be read at start-up, so it is left as it was: "
           << settings_file.left_alone_because << ".\n";
    report.flush();
    return false;
  }
  const Result<ReplaceStatus> written = write_settings(settings, link.memory());
  if (!written) {
    report << kNotSaved << written.reason() << ".\n";
    report.flush();
    return false;
  }
  return true;
}

App::App(Platform& platform, std::ostream& out, std::ostream& err)
    : state_(std::make_unique<State>(platform, out, err)) {}

App::~App() = default;

void App::use_receiver(Receiver& receiver) {
  state_->receiver = &receiver;
  state_->link.set_receiver(&receiver);
}

void App::use_receiver(std::unique_ptr<Receiver> receiver) {
  state_->owned_receiver = std::move(receiver);
  use_receiver(*state_->owned_receiver);
}

std::unique_ptr<Receiver> App::release_receiver() {
  state_->receiver = &state_->no_receiver;
  state_->link.set_receiver(&state_->no_receiver);
  return std::move(state_->owned_receiver);
}

void App::use_receiver_source(ReceiverSource& source) {
  state_->source = &source;
}

void App::start_with_receiver_error(std::string error) {
  state_->receiver_error = std::move(error);
  use_receiver(state_->no_receiver);
}

void App::set_up_receiver_on_port_error() {
  state_->setup_on_port_error = true;
}

bool App::setup_open() const {
  return state_->setup.has_value();
}

const Surface* App::list_surface() const {
  return state_->station_list.open ? state_->station_list.surface.get() : nullptr;
}

const Surface& App::shown_surface() const {
  return state_->setup ? *state_->setup_surface : state_->surface;
}

bool App::start() {
  return state_->start();
}

bool App::pass() {
  return state_->pass();
}

bool App::serve_duties(std::span<const int> readable) {
  State& s = *state_;
  if (s.ended) return false;
  if (s.receiver && s.receiver->wake_fd() >= 0 &&
      std::find(readable.begin(), readable.end(), s.receiver->wake_fd()) != readable.end()) {
    return s.pass();
  }
  for (BackgroundDuty* duty : s.duties) duty->serve_readable(readable);
  if (s.ended) return false;
  if (s.receiver) s.receiver->commit();
  s.platform.display.present(s.setup ? *s.setup_surface : s.surface);
  return true;
}

void App::add_background_duty(BackgroundDuty& duty) {
  state_->duties.push_back(&duty);
}

void App::duty_wait_fds(std::vector<int>& read_fds, std::vector<int>& write_fds) const {
  for (const BackgroundDuty* duty : state_->duties) duty->add_wait_fds(read_fds, write_fds);
  // The rig's thread wakes the wait when it has something to report.
  if (state_->receiver && state_->receiver->wake_fd() >= 0) {
    read_fds.push_back(state_->receiver->wake_fd());
  }
}

std::optional<std::chrono::steady_clock::time_point> App::line_wake() const {
  return state_->link.line_wake();
}

bool App::prompt_open() const {
  return state_->open_prompt.has_value();
}

bool App::wants_pass() const {
  if (state_->ended) return false;
  if (state_->pass_context.initial_pass || state_->tuning.pending) return true;
  for (const BackgroundDuty* duty : state_->duties) {
    if (duty->wants_pass()) return true;
  }
  return false;
}

void App::exit_program() {
  if (state_->started) state_->exit_program();
}

void App::save_without_display() {
  State& s = *state_;
  if (!s.started || s.ended) return;
  s.follow_rig();  // so that the file gets what the receiver is really on
  // Only what happened: saved, or not and why.
  std::ostringstream failure;
  if (s.save_settings(failure)) {
    s.err << "The display connection is lost; the settings of this run are saved.\n";
  } else {
    s.err << "The display connection is lost.\n" << failure.str();
  }
  s.err.flush();
  s.end(1);
}

double App::tuned_khz() const {
  return command_khz(state_->link.memory().f).value_or(0.0);
}

int App::selected_mode() const {
  return state_->modes.selected;
}

bool App::request_frequency(double khz) {
  return state_->request_frequency(khz);
}

void App::open_reception_log() {
  state_->open_reception_log();
}

bool App::press_mode(int n) {
  State& s = *state_;
  if (s.ended || !s.started || n < 1 || n > static_cast<int>(s.modes.buttons.size())) return false;
  select_button(s.modes, n, s.surface);
  s.link.send_command(button_command(s.modes, n));
  return true;
}

long App::reported_passband_hz() const {
  return state_->passband_hz;
}

int App::switch_state(std::size_t index) const {
  return state_->switches.table.at(index).state;
}

bool App::set_switch_state(std::size_t index, int state) {
  State& s = *state_;
  if (s.ended || !s.started || index >= s.switches.table.size()) return false;
  SwitchTargets targets = s.switch_targets();
  return set_switch(s.switches, index, state, s.surface, targets);
}

bool App::start_scan(std::vector<double> khz) {
  State& s = *state_;
  if (s.ended || !s.started) return false;
  return s.start_scan(list_plan(khz));
}

void App::toggle_scan() {
  if (state_->started && !state_->ended) state_->toggle_scan();
}

bool App::stop_scan() {
  if (!state_->scan.running()) return false;
  state_->scan.stop();
  return true;
}

bool App::scan_running() const {
  return state_->scan.running();
}

const std::vector<double>& App::scan_stops() const {
  return state_->scan.stops();
}

std::optional<double> App::strength_db() const {
  return state_->strength_db;
}

std::string App::s_meter() const {
  return state_->s_meter();
}

std::optional<std::int64_t> App::scan_wake_in_ms() const {
  const std::optional<std::int64_t> due = state_->scan.next_deadline();
  if (!due) return std::nullopt;
  return std::max<std::int64_t>(0, *due - state_->platform.clock.monotonic_ms());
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
