// Frequency commands from columns, fine tuning and typed entries; the two tuning steps.
#include "dial/tuning.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "dial/range_bar.h"
#include "screen/layout.h"
#include "screen/palette.h"
#include "screen/text.h"

namespace meridan {

namespace {

// Turns pointer columns, typed numbers and the stored command into frequency commands for the
// Link, and keeps the readout and cursor lines in step. TuningState carries the shared values:
// dial_khz is the base, fine_offset_khz is added to it, and current_khz is what the readout shows.
// The dial step has to go before the fine step in a pass, because the fine step adds its offset to
// the dial_khz it finds. A typed frequency is only stored, with pending set, and goes out in the
// next dial step.
constexpr double kFineKhzPerPixel = 0.01;
constexpr std::uint16_t kLeftButton = 1;
// The Freq field shows the tuned frequency in yellow; a refused typed one is said in light
// red; the fine-tune step leaves the text colour green.
constexpr int kReadoutColour = kYellow;
constexpr int kRefusalColour = kLightRed;
constexpr int kFineTuneTextColour = kGreen;

// The number counts units of 10 Hz, padded with zeros to eight digits: 7100 kHz is 710000 units
// and becomes F00710000.
std::string command_for(long units) {
  char text[32];
  std::snprintf(text, sizeof text, "F%08ld", units);
  return text;
}

// Rounded, not truncated: a product such as 0.29 * 100 falls just below 29 in binary and would
// lose a unit.
long to_units(double khz) {
  return std::lround(khz * 100.0);
}

void draw_offset(Surface& surface, double offset_khz) {
  const Rect& box = kFineTune.offset_box;
  surface.set_colour(kFineTune.offset_fill);
  surface.fill_rect(box.inset(1));
  surface.set_colour(kFineTune.offset_text);
  char text[32];
  std::snprintf(text, sizeof text, "%1.2f", offset_khz);
  draw_text(surface, Align::centre, text, box.centre_x(), box.centre_y(), Direction::horizontal);
}

void show_readout(Surface& surface, double khz) {
  surface.set_text_colour(kReadoutColour);
  show_freq_field(surface, khz);
}

bool changed(const PointerStatus& a, const PointerStatus& b) {
  return a.buttons != b.buttons || a.x != b.x || a.y != b.y;
}

// The number at the start of text after blanks, as "%lf" would read it in decimal; false
// when there is none or it is not finite.
bool parse_khz(std::string_view text, double& khz) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  if (at < text.size() && text[at] == '+') ++at;
  double value = 0.0;
  const char* first = text.data() + at;
  const char* last = text.data() + text.size();
  const auto result = std::from_chars(first, last, value);
  // from_chars also reads inf and nan, and nan would pass the caller's limits because both
  // comparisons are false. Text after the number is ignored.
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  khz = value;
  return true;
}

}  // namespace

std::optional<double> command_khz(std::string_view command) {
  if (command.empty()) return std::nullopt;
  // Drops the letter without looking at it; the digits of F00710000 then give 7100.0.
  command.remove_prefix(1);
  long units = 0;
  const auto result = std::from_chars(command.data(), command.data() + command.size(), units);
  if (result.ec != std::errc()) return std::nullopt;
  return static_cast<double>(units) / 100.0;
}

std::string frequency_command(double khz) {
  return command_for(to_units(khz));
}

void draw_fine_tune(TuningState& tuning, Surface& surface, int x, Full full) {
  const FineTuneLayout& f = kFineTune;
  if (full == Full::yes) {
    for (const Rect& box : {f.strip, f.caption_box}) {
      surface.set_colour(f.face);
      surface.fill_rect(box);
      surface.set_colour(f.ink);
      surface.frame_rect(box);
    }
    draw_text(surface, Align::centre, f.caption, f.caption_box.centre_x(), f.caption_box.centre_y(),
              Direction::horizontal);
    draw_offset(surface, 0.0);
  }
  // The line runs inside the strip's frame, clear of its lower edge.
  const int top = f.strip.top + 1;
  const int bottom = f.strip.bottom - 2;
  // The line at the old column is painted out first, so fine_cursor_x must still hold that column
  // here.
  surface.set_colour(f.face);
  surface.move_to(tuning.fine_cursor_x, top);
  surface.line_to(tuning.fine_cursor_x, bottom);
  surface.set_colour(f.ink);
  surface.move_to(x, top);
  surface.line_to(x, bottom);
  tuning.fine_cursor_x = x;
}

// Leaves the frequency in tuning.dial_khz besides returning its command. On the bar of range 2,
// column 110 is 6100 + (110 - 10) * 10 = 7100 kHz.
std::string column_frequency_command(const DialView& view, TuningState& tuning, int x) {
  const double f = view.start_khz + (x - view.x_left) * view.khz_per_pixel;
  tuning.dial_khz = f;
  return frequency_command(f);
}

// Base and offset are rounded separately and added as whole units: 7100 and 0.25 kHz give 710000 +
// 25, so F00710025.
std::string current_frequency_command(const TuningState& tuning) {
  return command_for(to_units(tuning.dial_khz) + to_units(tuning.fine_offset_khz));
}

void set_typed_frequency(TuningState& tuning, CommandMemory& memory, Surface& surface,
                         std::string_view text) {
  double khz = 0.0;
  const bool number = parse_khz(text, khz);
  // Kept even when the limits refuse the number; a refusal leaves dial_khz, current_khz, the slot
  // and pending as they were.
  if (number) tuning.typed_khz = khz;
  if (!number || khz < kTypedMinKhz || khz > kTypedMaxKhz) {
    surface.set_text_colour(kRefusalColour);
    show_message(surface, "Frequency Out of Range.");
    return;
  }
  tuning.dial_khz = khz;
  tuning.current_khz = khz;
  memory.f = frequency_command(khz);
  tuning.pending = true;
}

bool on_tuning_surface(const DialView& view, int x, int y) {
  // Unlike a control, the surface takes its first and last columns; its top rows, where a
  // segment's frame and the cursor strip meet, do not tune.
  const Rect a = view.area();
  return a.left <= x && x <= a.right && a.top + 6 < y && y < a.bottom;
}

bool on_fine_tune_box(int x, int y) {
  return kFineTune.caption_box.strictly_contains(x, y);
}

void dial_tuning_step(Chart& chart, TuningState& tuning, Link& link, Surface& surface,
                      const PointerStatus& sample, const PointerStatus& previous,
                      const PassContext& pass) {
  const bool from_slot = pass.initial_pass || tuning.pending;
  const bool pressed = (sample.buttons & kLeftButton) != 0;
  // A button held on an unmoving pointer sends nothing more; pressing it, or moving with it down,
  // does. A command waiting in the slot skips these tests.
  if (!from_slot &&
      !(pressed && changed(sample, previous) && on_tuning_surface(chart.view, sample.x, sample.y)))
    return;

  if (from_slot) {
    send_slot_frequency(chart, tuning, link, surface, sample.x);
    return;
  }
  tuning.fine_offset_khz = 0.0;
  const std::string command = column_frequency_command(chart.view, tuning, sample.x);
  // Has to follow column_frequency_command, which has just set dial_khz.
  tuning.current_khz = tuning.dial_khz;
  link.send_command(command);
  show_readout(surface, tuning.current_khz);
  draw_dial_cursor(chart, surface, sample.x, Repaint::no);
}

void send_slot_frequency(Chart& chart, TuningState& tuning, Link& link, Surface& surface, int x) {
  tuning.fine_offset_khz = 0.0;
  // Copied: sending rewrites the slot it is read from.
  const std::string command = link.memory().f;
  link.send_command(command);
  // A command that does not parse has still been sent, but dial_khz and current_khz keep their
  // earlier values and the readout shows those.
  if (const auto khz = command_khz(command)) {
    tuning.dial_khz = *khz;
    tuning.current_khz = *khz;
  }
  // Left set, it would make each later pass send the slot again and ignore the pointer.
  tuning.pending = false;
  show_readout(surface, tuning.current_khz);
  draw_dial_cursor(chart, surface, x, Repaint::no);
}

void fine_tuning_step(TuningState& tuning, Link& link, Surface& surface,
                      const PointerStatus& sample, const PointerStatus& previous,
                      const PassContext& pass) {
  if (!pass.initial_pass && !(on_fine_tune_box(sample.x, sample.y) && changed(sample, previous)))
    return;
  surface.set_text_colour(kFineTuneTextColour);
  surface.set_colour(kFineTune.offset_frame);
  surface.frame_rect(kFineTune.offset_box);
  if ((sample.buttons & kLeftButton) == 0) return;

  // The middle column, 320, gives 0 and column 345 gives 25 * 0.01 = 0.25 kHz. The offset is added
  // to dial_khz, not current_khz, so repeated moves do not add up.
  tuning.fine_offset_khz = (sample.x - kFineCentre) * kFineKhzPerPixel;
  tuning.current_khz = tuning.dial_khz + tuning.fine_offset_khz;
  draw_offset(surface, tuning.fine_offset_khz);
  draw_fine_tune(tuning, surface, sample.x, Full::no);
  show_readout(surface, tuning.current_khz);
  link.send_command(current_frequency_command(tuning));
}

}  // namespace meridan
