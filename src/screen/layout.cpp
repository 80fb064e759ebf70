// Frames, Freq and Time fields, the message line and prompts.
#include "screen/layout.h"

#include <algorithm>
#include <cstdio>

namespace meridan {

namespace {
void bars(Surface& surface, int colour, const int (&rects)[4][4]) {
  surface.set_colour(colour);
  for (const auto& r : rects) surface.fill_rect(r[0], r[1], r[2], r[3]);
}
}  // namespace

void draw_outer_frame(Surface& surface, int colour) {
  static constexpr int kBars[4][4] = {
      {0, 0, 639, 3}, {0, 465, 639, 468}, {0, 0, 3, 468}, {636, 0, 639, 465}};
  bars(surface, colour, kBars);
}

void draw_panel_frame(Surface& surface) {
  static constexpr int kBars[4][4] = {
      {10, 268, 630, 271}, {10, 442, 630, 445}, {10, 268, 13, 445}, {627, 268, 630, 442}};
  bars(surface, 5, kBars);
}

std::string freq_field_text(double khz) {
  char text[64];
  if (khz > 1600.0) {
    std::snprintf(text, sizeof text, "%s: %5.5f MHz ", "Freq", khz / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%s: %5.2f KHz  ", "Freq", khz);
  }
  return text;
}

void show_freq_field(Surface& surface, double khz) {
  surface.set_text_position(19, 24);
  surface.out_text(freq_field_text(khz));
}

void show_time_field(Surface& surface, std::string_view time) {
  std::string text = "Time: ";
  text += time;
  surface.set_text_colour(14);
  surface.set_text_position(19, 44);
  surface.out_text(text);
}

void show_message(Surface& surface, std::string_view text) {
  surface.set_text_position(kMessageRow, kMessageColumn);
  surface.out_text(kMessageBlank);
  surface.set_text_position(kMessageRow, kMessageColumn);
  surface.out_text(text);
}

PromptLine show_prompt(Surface& surface, std::string_view prompt) {
  std::string shown(prompt);
  shown += "> ";
  show_message(surface, shown);
  PromptLine line;
  line.prompt = prompt;
  line.echo_column = surface.text_column();
  return line;
}

LineEnd serve_prompt(Surface& surface, Keyboard& keyboard, PromptLine& line) {
  return keyboard.take_keys(line.prompt, line.typed, [&](std::string_view typed) {
    // Redraw the typed text after the prompt, blanking what a Backspace took away.
    // The echo stays inside the cleared part of the line, so clearing removes it all.
    const int last_column = kMessageColumn + static_cast<int>(kMessageBlank.size()) - 1;
    const auto room = static_cast<std::size_t>(std::max(0, last_column - line.echo_column + 1));
    std::string text(typed.substr(0, std::min(typed.size(), room)));
    const std::size_t length = text.size();
    if (length < line.echoed) text.append(line.echoed - length, ' ');
    line.echoed = length;
    surface.set_text_position(kMessageRow, line.echo_column);
    surface.out_text(text);
  });
}

std::string close_prompt(Surface& surface, const PromptLine& line) {
  std::string kept;
  for (const char ch : line.typed) {
    if (kept.size() == kReplyLength) break;
    if (ch >= 32 && ch <= 126) kept += ch;
  }
  surface.set_text_position(kMessageRow, kMessageColumn);
  surface.out_text(kMessageBlank);
  return kept;
}

}  // namespace meridan
