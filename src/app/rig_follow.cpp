// Applying the receiver's reports to the records of the run.
#include "app/rig_follow.h"

#include <cmath>
#include <string>

#include "dial/range_bar.h"
#include "link/receiver_facts.h"
#include "screen/layout.h"
#include "screen/palette.h"

namespace meridan {

namespace {

void follow_frequency(long long hz, Chart& chart, TuningState& tuning, CommandMemory& memory,
                      Surface& surface) {
  // A frequency beyond the band plan is never shown, stored or passed on (the rig's side
  // says so); the display stays on the last one followed.
  if (tuning.pending || !is_shown_frequency(hz)) return;
  const double khz = static_cast<double>(hz) / 1000.0;
  const std::string command = frequency_command(khz);
  if (command == memory.f) return;
  memory.f = command;
  tuning.dial_khz = khz;
  tuning.current_khz = khz;
  tuning.fine_offset_khz = 0.0;
  surface.set_text_colour(kYellow);
  show_freq_field(surface, khz);
  const DialView& view = chart.view;
  if (view.khz_per_pixel > 0.0 && khz >= view.start_khz && khz <= view.end_khz) {
    const long x = view.x_left + std::lround((khz - view.start_khz) / view.khz_per_pixel);
    if (x >= view.x_left && x <= view.x_right) {
      draw_dial_cursor(chart, surface, static_cast<int>(x), Repaint::no);
    }
  }
}

void follow_mode(int n, CommandMemory& memory, ButtonGroup& modes, Surface& surface) {
  if (n < 1 || n > static_cast<int>(modes.buttons.size()) || modes.selected == n) return;
  select_button(modes, n, surface);
  memory.d = std::string(button_command(modes, n));
}

// A bandwidth button's command, or a command of the AGC or Atten switch.
void follow_setting(const std::string& command, FollowTargets& t) {
  if (command.empty()) return;
  std::string* slot = t.memory.slot(command.front());
  if (!slot) return;
  for (std::size_t i = 0; i < t.bandwidths.buttons.size(); ++i) {
    if (t.bandwidths.buttons[i].command != command) continue;
    const int n = static_cast<int>(i) + 1;
    if (t.bandwidths.selected != n) select_button(t.bandwidths, n, t.surface);
    *slot = command;
    return;
  }
  if (show_commanded_state(t.switches, command, t.surface)) *slot = command;
}

}  // namespace

void follow_receiver(const std::vector<ReceiverReport>& reports, FollowTargets& t) {
  if (reports.empty()) return;
  Surface& surface = t.surface;
  const int colour = surface.colour();
  const int text_colour = surface.text_colour();
  for (const ReceiverReport& r : reports) {
    switch (r.kind) {
      case ReceiverReport::Kind::frequency:
        follow_frequency(r.hz, t.chart, t.tuning, t.memory, surface);
        break;
      case ReceiverReport::Kind::mode:
        follow_mode(r.mode, t.memory, t.modes, surface);
        t.passband_hz = r.passband_hz;
        break;
      case ReceiverReport::Kind::setting:
        follow_setting(r.text, t);
        break;
      case ReceiverReport::Kind::message:
        t.messages.show({r.text, r.tone});
        break;
      case ReceiverReport::Kind::strength:
      case ReceiverReport::Kind::no_strength:
      case ReceiverReport::Kind::tuned:
        break;  // the meter's and the scan's: the App takes them
    }
  }
  surface.set_colour(colour);
  surface.set_text_colour(text_colour);
}

}  // namespace meridan
