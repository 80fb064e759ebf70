// Frames, Freq and Time fields, the message line and prompts.
#include "screen/layout.h"

#include <algorithm>
#include <cstdio>

#include "screen/text.h"

namespace meridan {

namespace {
// The colour stays set on the surface afterwards, so later drawing must set its own.
void bars(Surface& surface, int colour, const std::array<Rect, 4>& rects) {
  surface.set_colour(colour);
  for (const Rect& r : rects) surface.fill_rect(r);
}
}  // namespace

void draw_outer_frame(Surface& surface, int colour) {
  bars(surface, colour, kOuterFrameBars);
}

// Each part sets its colour before it draws, because the surface keeps the one used last.
void draw_panel_frame(Surface& surface) {
  bars(surface, kPanelFrameColour, kPanelFrameBars);
  surface.set_colour(kFieldBoxColour);
  for (const Rect& r : kFieldBoxFrames) surface.frame_rect(r);
  surface.set_colour(kTitle.colour);
  draw_text(surface, Align::centre, kTitle.text, kTitle.x, kTitle.y, Direction::horizontal);
}

// Exactly kMhzAboveKhz is still shown in kHz. The field is not cleared before it is redrawn, so
// the trailing blanks are what covers the end of a longer earlier text, as far as they reach.
std::string freq_field_text(double khz) {
  char text[64];
  if (khz > kMhzAboveKhz) {
    std::snprintf(text, sizeof text, "%s: %5.5f MHz ", "Freq", khz / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%s: %5.2f KHz  ", "Freq", khz);
  }
  return text;
}

void show_freq_field(Surface& surface, double khz) {
  surface.set_text_position(kFreqField.row, kFreqField.column);
  surface.out_text(freq_field_text(khz));
}

// Sets the text colour, which show_freq_field and show_message do not: they write in whatever
// colour is current.
void show_time_field(Surface& surface, std::string_view time) {
  std::string text = "Time: ";
  text += time;
  surface.set_text_colour(kTimeFieldColour);
  surface.set_text_position(kTimeField.row, kTimeField.column);
  surface.out_text(text);
}

// The line is blanked first so that a shorter text leaves nothing of the one before. The position
// is set again because writing the blanks moved it.
void show_message(Surface& surface, std::string_view text) {
  surface.set_text_position(kMessageRow, kMessageColumn);
  surface.out_text(kMessageBlank);
  surface.set_text_position(kMessageRow, kMessageColumn);
  // Past the line's cells lie the frame and the title: a longer text is cut at the line's end.
  surface.out_text(text.substr(0, std::min(text.size(), kMessageCells)));
}

// Compares cell by cell as show_message would leave the line: a short text counts as padded with
// blanks, and what lies past kMessageCells is ignored.
bool message_line_shows(const Surface& surface, std::string_view text) {
  for (std::size_t i = 0; i < kMessageCells; ++i) {
    const char want = i < text.size() ? text[i] : ' ';
    if (surface.text_cell(kMessageRow, kMessageColumn + static_cast<int>(i)) != want) return false;
  }
  return true;
}

// The echo column is read after the prompt is drawn, so it is the place just behind "> ". Moving
// the cursor in between would misplace the typed text.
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
    const int last_column = kMessageColumn + static_cast<int>(kMessageCells) - 1;
    // When the prompt fills the line, max keeps the room at 0 instead of letting a negative number
    // turn into a huge size. A last column of 60 and an echo column of 50 leave 11 cells.
    const auto room = static_cast<std::size_t>(std::max(0, last_column - line.echo_column + 1));
    std::string text(typed.substr(0, std::min(typed.size(), room)));
    const std::size_t length = text.size();
    // After a Backspace from 5 characters to 4, one blank is added to wipe the fifth. The length
    // stored for the next redraw leaves out that padding.
    if (length < line.echoed) text.append(line.echoed - length, ' ');
    line.echoed = length;
    surface.set_text_position(kMessageRow, line.echo_column);
    surface.out_text(text);
  });
}

// The reply comes from the typed text, not from the screen, so it can hold characters that had no
// room to be echoed. Those outside 32 to 126 are dropped and do not count towards kReplyLength.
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
