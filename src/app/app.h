// The application object: owns every record of the run, performs start-up, one pass of the
// main loop at a time, and EXIT. Both programs drive it the same way.
#pragma once

#include <iosfwd>
#include <memory>

#include "platform/platform.h"
#include "screen/surface.h"

namespace meridan {

class App {
 public:
  App(Platform& platform, std::ostream& out, std::ostream& err);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up. Returns false when the program ended during it (exit_status() says how).
  bool start();
  // One pass of the main loop. Returns false once the program has ended.
  bool pass();
  // True when the next pass must run at once instead of waiting for input (a frequency is
  // pending or the first pass has not run yet).
  bool wants_pass() const;
  // EXIT from outside the screen (window closed, SIGINT, SIGTERM): screen restored,
  // configuration written, exit status 0.
  void exit_program();
  // The display is gone (its connection lost): the configuration is written as EXIT writes it,
  // without touching the display, and the run has ended.
  void save_without_display();

  // For programs that share the receiver (the network port): MERIDAN's own state is the only
  // truth about the receiver, since it never reads it.
  // The frequency of slot F in kHz: the last frequency command sent, or the one pending.
  double tuned_khz() const;
  // The selected mode button, 1..7 (RTTY, CW, USB, LSB, AM, FM, FAX); 0 before the first pass.
  int selected_mode() const;
  // Tunes as a typed frequency does: refused with "Frequency Out of Range." (false) outside
  // 90..33999 kHz, otherwise sent by the next pass.
  bool request_frequency(double khz);
  // As a press on mode button n: highlight, command, slot D. False for no such button.
  bool press_mode(int n);

  bool ended() const;
  int exit_status() const;
  const Surface& surface() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace meridan
