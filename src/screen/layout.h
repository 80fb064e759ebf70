// The fixed screen's frames and the three text-cell lines: the Freq and Time fields and the
// message line with its prompts.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "screen/surface.h"

namespace meridan {

constexpr int kMessageRow = 29;
constexpr int kMessageColumn = 3;
constexpr std::string_view kMessageBlank =
    "                                                                          ";  // 74
constexpr std::size_t kReplyLength = 6;

void draw_outer_frame(Surface& surface, int colour);
void draw_panel_frame(Surface& surface);

// Freq field at row 19, column 24, in the text colour in force.
std::string freq_field_text(double khz);
void show_freq_field(Surface& surface, double khz);
// Time field at row 19, column 44, always yellow.
void show_time_field(Surface& surface, std::string_view time);
// Clears the message line and writes the text in the text colour in force.
void show_message(Surface& surface, std::string_view text);
// A prompt open on the message line: what it asks and what has been typed so far.
struct PromptLine {
  std::string prompt;
  std::string typed;
  int echo_column = 0;
  std::size_t echoed = 0;  // characters of the echo now on the line
};

// Shows "PROMPT> " on the message line; the answer is echoed after it.
PromptLine show_prompt(Surface& surface, std::string_view prompt);
// Takes what the keyboard has for the prompt and echoes it; never waits.
LineEnd serve_prompt(Surface& surface, Keyboard& keyboard, PromptLine& line);
// Clears the message line and gives the answer: at most its first six characters, only
// printable ASCII.
std::string close_prompt(Surface& surface, const PromptLine& line);

}  // namespace meridan
