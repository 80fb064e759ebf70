// The fixed screen's frames and the three text-cell lines: the Freq and Time fields and the
// message line with its prompts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "screen/palette.h"
#include "screen/rect.h"
#include "screen/surface.h"

namespace meridan {

// A text-cell position: row 1..30, column 1..80.
struct TextCell {
  int row;
  int column;
};

// The message line: 74 cells from row 29, column 3.
inline constexpr TextCell kMessageLine = {29, 3};
constexpr int kMessageRow = kMessageLine.row;
constexpr int kMessageColumn = kMessageLine.column;
constexpr std::size_t kMessageCells = 74;
inline constexpr auto kMessageBlankCells = [] {
  std::array<char, kMessageCells> cells{};
  cells.fill(' ');
  return cells;
}();
// What clears the message line.
inline constexpr std::string_view kMessageBlank(kMessageBlankCells.data(), kMessageCells);
constexpr std::size_t kReplyLength = 6;

inline constexpr TextCell kFreqField = {19, 24};
inline constexpr TextCell kTimeField = {19, 44};
constexpr int kTimeFieldColour = kYellow;

// Frequencies above this are shown in MHz, others in kHz: the Freq field and the dial scale.
constexpr double kMhzAboveKhz = 1600.0;

// The frames of the fixed screen, each four solid bars, and the double frame round the
// Freq and Time fields.
inline constexpr std::array<Rect, 4> kOuterFrameBars = {
    {{0, 0, 639, 3}, {0, 465, 639, 468}, {0, 0, 3, 468}, {636, 0, 639, 465}}};
constexpr int kOuterFrameColour = kCyan;
inline constexpr std::array<Rect, 4> kPanelFrameBars = {
    {{10, 268, 630, 271}, {10, 442, 630, 445}, {10, 268, 13, 445}, {627, 268, 630, 442}}};
constexpr int kPanelFrameColour = kMagenta;
inline constexpr std::array<Rect, 2> kFieldBoxFrames = {
    {{170, 280, 470, 307}, {168, 278, 472, 309}}};
constexpr int kFieldBoxColour = kBrown;

// The program's name centred at the foot of the screen.
struct Caption {
  std::string_view text;
  int x;
  int y;
  int colour;
};
inline constexpr Caption kTitle = {"MERIDAN  Shortwave Receiver Control", 320, 475, kLightRed};

// The outer frame in the given colour (kOuterFrameColour on the fixed screen).
void draw_outer_frame(Surface& surface, int colour);
// The panel frame, the frame round the Freq and Time fields and the title.
void draw_panel_frame(Surface& surface);

// Freq field, in the text colour in force.
std::string freq_field_text(double khz);
void show_freq_field(Surface& surface, double khz);
// Time field, always in kTimeFieldColour.
void show_time_field(Surface& surface, std::string_view time);
// Clears the message line and writes the text in the text colour in force.
void show_message(Surface& surface, std::string_view text);
// True when the message line holds exactly `text`, blanks after it (the rest of `text` past the
// line's end, if any, is not looked at).
bool message_line_shows(const Surface& surface, std::string_view text);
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
