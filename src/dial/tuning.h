// Tuning: pointer columns, the fine-tune strip and typed numbers turned into frequency
// commands, and the two tuning steps of every pass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dial/chart.h"
#include "dial/dial_layout.h"
#include "link/link.h"
#include "link/receiver_facts.h"
#include "platform/platform.h"
#include "screen/pass_context.h"
#include "screen/surface.h"

namespace meridan {

// The frequencies of the run, in kHz.
struct TuningState {
  double dial_khz = 0.0;         // last bar/dial tuning, typed entry or start-up; base of fine tune
  double current_khz = 0.0;      // dial_khz + fine_offset_khz, shown and sent by fine tuning
  double fine_offset_khz = 0.0;  // a multiple of 0.01 in -0.99 .. +0.99
  double typed_khz = 0.0;        // the number of the last typed entry that held one
  bool pending = false;          // slot F holds a typed frequency for the next pass to send
  int fine_cursor_x = kFineCentre;
};

enum class Full { no, yes };

// Lowest and highest frequency a typed entry may ask for.
constexpr double kTypedMinKhz = kReceiverMinKhz;
constexpr double kTypedMaxKhz = kReceiverMaxKhz;

// "F%08ld" with the frequency in units of 10 Hz, rounded to the nearest.
std::string frequency_command(double khz);

// The frequency in kHz a frequency command carries (the whole number after its letter, in
// units of 10 Hz), or nothing when it holds no number.
std::optional<double> command_khz(std::string_view command);

// Moves the fine-tune cursor line to column x; with Full::yes first draws both boxes, the
// caption and the offset box showing 0.00.
void draw_fine_tune(TuningState& tuning, Surface& surface, int x, Full full);

// Sets dial_khz to the frequency of column x of the tuning surface and returns its command.
std::string column_frequency_command(const DialView& view, TuningState& tuning, int x);

// The command for current_khz. The base and the offset are rounded apart, so that successive
// fine-tune columns always give commands exactly 1 apart.
std::string current_frequency_command(const TuningState& tuning);

// Parses a frequency in kHz (leading blanks, then a decimal number) and, when it lies in
// 90 .. 33999 kHz, puts its command in slot F and sets pending. Anything else (out of range,
// no number, not finite) is refused with "Frequency Out of Range." in light red.
void set_typed_frequency(TuningState& tuning, CommandMemory& memory, Surface& surface,
                         std::string_view text);

// True when (x, y) lies on the tuning surface of the view.
bool on_tuning_surface(const DialView& view, int x, int y);
// True when (x, y) lies strictly inside the fine-tune caption box.
bool on_fine_tune_box(int x, int y);

// The dial tuning step: on the first pass or with a pending frequency sends slot F; else,
// when the left button is down on the tuning surface and the sample changed, tunes to the
// sample's column. Then shows the frequency and moves the dial cursor to the sample's x.
void dial_tuning_step(Chart& chart, TuningState& tuning, Link& link, Surface& surface,
                      const PointerStatus& sample, const PointerStatus& previous,
                      const PassContext& pass);

// Sends the frequency in slot F now, as the dial tuning step does for a pending one: fine
// tune starts again from it, the readout shows it and the dial cursor moves to column x.
void send_slot_frequency(Chart& chart, TuningState& tuning, Link& link, Surface& surface, int x);

// The fine-tuning step: on the first pass, or when the sample changed over the caption box,
// leaves the text colour green and frames the offset box; with the left button down it
// fine-tunes to the sample's column.
void fine_tuning_step(TuningState& tuning, Link& link, Surface& surface,
                      const PointerStatus& sample, const PointerStatus& previous,
                      const PassContext& pass);

}  // namespace meridan
