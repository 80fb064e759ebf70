// The application object: owns every record of the run, performs start-up, one pass of the
// main loop at a time, and EXIT. Both programs drive it the same way.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/receiver.h"
#include "link/receiver_source.h"
#include "platform/platform.h"
#include "screen/surface.h"

namespace meridan {

// Work that must go on whatever the window shows (the network port, a receiver's news): the
// pass serves every duty once, prompt open or not, after the controls and before the frame
// is shown. A duty never waits.
class BackgroundDuty {
 public:
  virtual ~BackgroundDuty() = default;
  virtual void serve() = 0;
  // Served so instead after a wait that the descriptors of add_wait_fds alone ended:
  // `readable` holds those of the read list it found readable.
  virtual void serve_readable(std::span<const int> /*readable*/) { serve(); }
  // True when the duty left work for the next pass, which must then come at once.
  virtual bool wants_pass() const { return false; }
  // The descriptors whose readiness (to be read, to be written) must end the wait between
  // passes, added to the lists.
  virtual void add_wait_fds(std::vector<int>& /*read_fds*/, std::vector<int>& /*write_fds*/) const {
  }
};

class App {
 public:
  App(Platform& platform, std::ostream& out, std::ostream& err);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Before start(): commands go to `receiver` instead of the serial line of MERIDAN.INI (which
  // is then not opened), and each pass applies what the receiver reports.
  void use_receiver(Receiver& receiver);
  // The same, the App owning it; it is started at the end of start-up.
  void use_receiver(std::unique_ptr<Receiver> receiver);
  // Once the run has ended: the receiver the App owns (null when none), handed over so that
  // it can be ended within a limit of the caller's.
  std::unique_ptr<Receiver> release_receiver();
  // Before start(): where the receiver setup (F10) gets its models, devices and backends.
  void use_receiver_source(ReceiverSource& source);
  // Before start(): the receiver could not be set up (`error` says why, in a listener's
  // words). Start-up goes on with no receiver, and the setup opens after the first pass with
  // the error shown. Without this, a serial line that cannot be opened ends the program.
  void start_with_receiver_error(std::string error);
  // Before start(): a serial line that cannot be opened opens the setup, as above.
  void set_up_receiver_on_port_error();
  // True while the receiver setup is open.
  bool setup_open() const;
  // Start-up. Returns false when the program ended during it (exit_status() says how).
  bool start();
  // One pass of the main loop. Returns false once the program has ended. While a prompt is
  // open the pass takes its keys and nothing else of the screen's controls (the clock, the
  // pointer and the panel wait for it to close); the background duties are served always.
  bool pass();
  // For a wake that came from the background duties' descriptors alone (`readable`: those of
  // the read list found readable): nothing else has happened since the last pass, so only the
  // duties are served (and what they drew shown); a full pass when the receiver's thread has
  // something to report. Returns false once the program has ended.
  bool serve_duties(std::span<const int> readable);
  // Served by every pass from now on, in the order added; it must outlive the App's passes.
  void add_background_duty(BackgroundDuty& duty);
  // What the wait between passes must watch for the background duties.
  void duty_wait_fds(std::vector<int>& read_fds, std::vector<int>& write_fds) const;
  // When the serial line can take the commands that wait for it: the wait between passes
  // ends then. nullopt when none waits.
  std::optional<std::chrono::steady_clock::time_point> line_wake() const;
  // True while a prompt waits for its line.
  bool prompt_open() const;
  // True when the next pass must run at once instead of waiting for input (a frequency is
  // pending, the first pass has not run yet, or a background duty has work left). An open
  // prompt waits for keys like any input.
  bool wants_pass() const;
  // EXIT from outside the screen (window closed, SIGINT, SIGTERM): screen restored,
  // configuration written, exit status 0.
  void exit_program();
  // The display is gone (its connection lost): the configuration is written as EXIT writes it,
  // without touching the display, and the run has ended. Says on the error output that the
  // display is lost and whether the settings are saved (and if not, why).
  void save_without_display();

  // For programs that share the receiver (the network port): they see MERIDAN's state, which
  // follows what a rig reports back (the serial line reports nothing, so there it is what was
  // last sent).
  // The frequency of slot F in kHz: the last frequency command sent, or the one pending.
  double tuned_khz() const;
  // The selected mode button, 1..7 (RTTY, CW, USB, LSB, AM, FM, FAX); 0 before the first pass.
  int selected_mode() const;
  // Tunes as a typed frequency does, and at once: the command is sent, the readout and the
  // dial show it. Refused (false) outside the receiver's range, with "Frequency Out of
  // Range." unless a prompt holds the message line or the message is there already: a flood
  // of refusals costs no drawing. The frame is shown by the pass.
  bool request_frequency(double khz);
  // F4 in the main window, and the station list's F4: opens the prompt "SINPO, five digits
  // 1-5 (Enter: none):" on the message line, whose answer logs a reception to MERIDAN.ADI and
  // MERIDAN.CSV (Escape logs nothing). Nothing while a prompt or the setup is open.
  void open_reception_log();
  // As a press on mode button n: highlight, command, slot D. False for no such button.
  bool press_mode(int n);
  // The passband the receiver last reported with its mode, in Hz; 0 when it reports none
  // (the serial line never does).
  long reported_passband_hz() const;
  // The state of switch `index` (kAgc, kAtten, ...).
  int switch_state(std::size_t index) const;
  // As presses on switch `index` until it shows `state`: drawn and carried out once, as one
  // press. False for no such state.
  bool set_switch_state(std::size_t index, int state);

  // The scan (F3): of the given frequencies in kHz, in their order (the station list's rows
  // shown). A running scan is replaced. False, with the refusal on the message line, when it
  // cannot start (the receiver reports no strength, or there is nothing to scan).
  bool start_scan(std::vector<double> khz);
  // F3 in the main window: stops a running scan, or starts one of the zoomed dial's segment
  // or of the memory channels, as MERIDAN.SCS says.
  void toggle_scan();
  // Stops a running scan (a press, Escape); false when none was running.
  bool stop_scan();
  bool scan_running() const;
  // The frequencies the running (or last) scan stopped on, in order: rows to mark.
  const std::vector<double>& scan_stops() const;
  // The signal strength the receiver last reported, in dB over S9; nothing when it reports
  // none (the serial line).
  std::optional<double> strength_db() const;
  // The S-meter of that strength ("S7", "S9+20"); empty when there is none.
  std::string s_meter() const;
  // In how many milliseconds the scan's settle time or hold ends (0: over already): the wait
  // between passes must end then. Nothing when the scan waits for no time.
  std::optional<std::int64_t> scan_wake_in_ms() const;

  bool ended() const;
  int exit_status() const;
  const Surface& surface() const;
  // What the display shows: the receiver setup's own screen while it is open, else surface().
  const Surface& shown_surface() const;
  // What the station list's window shows, while it is open; null otherwise.
  const Surface* list_surface() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace meridan
