// Frequency commands from columns, fine tuning and typed entries; the two tuning steps.
#include "dial/tuning.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "dial/range_bar.h"
#include "screen/layout.h"
#include "screen/text.h"

namespace meridan {

namespace {

constexpr int kFineCentre = 320;
constexpr double kFineKhzPerPixel = 0.01;
constexpr std::uint16_t kLeftButton = 1;

std::string command_for(long units) {
  char text[32];
  std::snprintf(text, sizeof text, "F%08ld", units);
  return text;
}

long to_units(double khz) {
  return std::lround(khz * 100.0);
}

void draw_offset(Surface& surface, double offset_khz) {
  surface.set_colour(0);
  surface.fill_rect(431, 185, 479, 223);
  surface.set_colour(15);
  char text[32];
  std::snprintf(text, sizeof text, "%1.2f", offset_khz);
  draw_text(surface, Align::centre, text, 455, 204, Direction::horizontal);
}

void show_readout(Surface& surface, double khz) {
  surface.set_text_colour(14);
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
  if (result.ec != std::errc() || !std::isfinite(value)) return false;
  khz = value;
  return true;
}

}  // namespace

std::optional<double> command_khz(std::string_view command) {
  if (command.empty()) return std::nullopt;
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
  if (full == Full::yes) {
    surface.set_colour(6);
    surface.fill_rect(220, 184, 420, 204);
    surface.set_colour(14);
    surface.frame_rect(220, 184, 420, 204);
    surface.set_colour(6);
    surface.fill_rect(220, 204, 420, 224);
    surface.set_colour(14);
    surface.frame_rect(220, 204, 420, 224);
    draw_text(surface, Align::centre, "Fine Tune 10 Hz inc.", 320, 214, Direction::horizontal);
    draw_offset(surface, 0.0);
  }
  surface.set_colour(6);
  surface.move_to(tuning.fine_cursor_x, 185);
  surface.line_to(tuning.fine_cursor_x, 202);
  surface.set_colour(14);
  surface.move_to(x, 185);
  surface.line_to(x, 202);
  tuning.fine_cursor_x = x;
}

std::string column_frequency_command(const DialView& view, TuningState& tuning, int x) {
  const double f = view.start_khz + (x - view.x_left) * view.khz_per_pixel;
  tuning.dial_khz = f;
  return frequency_command(f);
}

std::string current_frequency_command(const TuningState& tuning) {
  return command_for(to_units(tuning.dial_khz) + to_units(tuning.fine_offset_khz));
}

void set_typed_frequency(TuningState& tuning, CommandMemory& memory, Surface& surface,
                         std::string_view text) {
  double khz = 0.0;
  const bool number = parse_khz(text, khz);
  if (number) tuning.typed_khz = khz;
  if (!number || khz < kTypedMinKhz || khz > kTypedMaxKhz) {
    surface.set_text_colour(12);
    show_message(surface, "Frequency Out of Range.");
    return;
  }
  tuning.dial_khz = khz;
  tuning.current_khz = khz;
  memory.f = frequency_command(khz);
  tuning.pending = true;
}

bool on_tuning_surface(const DialView& view, int x, int y) {
  return view.x_left <= x && x <= view.x_right && view.y_top + 6 < y && y < view.y_bottom;
}

bool on_fine_tune_box(int x, int y) {
  return 220 < x && x < 420 && 204 < y && y < 224;
}

void dial_tuning_step(Chart& chart, TuningState& tuning, Link& link, Surface& surface,
                      const PointerStatus& sample, const PointerStatus& previous,
                      bool initial_pass) {
  const bool from_slot = initial_pass || tuning.pending;
  const bool pressed = (sample.buttons & kLeftButton) != 0;
  if (!from_slot &&
      !(pressed && changed(sample, previous) && on_tuning_surface(chart.view, sample.x, sample.y)))
    return;

  if (from_slot) {
    send_slot_frequency(chart, tuning, link, surface, sample.x);
    return;
  }
  tuning.fine_offset_khz = 0.0;
  const std::string command = column_frequency_command(chart.view, tuning, sample.x);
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
  if (const auto khz = command_khz(command)) {
    tuning.dial_khz = *khz;
    tuning.current_khz = *khz;
  }
  tuning.pending = false;
  show_readout(surface, tuning.current_khz);
  draw_dial_cursor(chart, surface, x, Repaint::no);
}

void fine_tuning_step(TuningState& tuning, Link& link, Surface& surface,
                      const PointerStatus& sample, const PointerStatus& previous,
                      bool initial_pass) {
  if (!initial_pass && !(on_fine_tune_box(sample.x, sample.y) && changed(sample, previous))) return;
  surface.set_text_colour(2);
  surface.set_colour(6);
  surface.frame_rect(430, 184, 480, 224);
  if ((sample.buttons & kLeftButton) == 0) return;

  tuning.fine_offset_khz = (sample.x - kFineCentre) * kFineKhzPerPixel;
  tuning.current_khz = tuning.dial_khz + tuning.fine_offset_khz;
  draw_offset(surface, tuning.fine_offset_khz);
  draw_fine_tune(tuning, surface, sample.x, Full::no);
  show_readout(surface, tuning.current_khz);
  link.send_command(current_frequency_command(tuning));
}

}  // namespace meridan
