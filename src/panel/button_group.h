// The panel's push-button groups: their fixed tables, drawing, hit testing and selection.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "link/receiver_facts.h"
#include "screen/palette.h"
#include "screen/pass_context.h"
#include "screen/pointer.h"
#include "screen/rect.h"
#include "screen/surface.h"

namespace meridan {

struct Button {
  int x1, y1, x2, y2;  // corners, inclusive
  int colour;          // face colour
  std::string_view label;
  std::string_view command;  // empty when the button sends nothing

  constexpr Rect rect() const { return {x1, y1, x2, y2}; }
};

// Buttons are numbered from 1 in table order. initial_selection is the button the group
// reports on the first pass; 0 means the group never shows a selection.
struct ButtonGroup {
  std::span<const Button> buttons;
  int initial_selection = 0;
  int selected = 0;  // the button drawn as selected, 0 while none is
};

// clang-format off
inline constexpr std::array<Button, 7> kRangeButtons = {{
    {520, 290, 616, 310, kRed,        "0.1 - 6.1",   ""},
    {520, 310, 616, 330, kGreen,      "6.1 - 12.3",  ""},
    {520, 330, 616, 350, kBlue,       "12.3 - 18.5", ""},
    {520, 350, 616, 370, kCyan,       "18.5 - 24.7", ""},
    {520, 370, 616, 390, kMagenta,    "24.7 - 30.9", ""},
    {520, 390, 616, 410, kLightRed,   "30.9 - 34.0", ""},
    {520, 410, 616, 430, kRed,        "EXIT",        ""},
}};

inline constexpr std::array<Button, 7> kModeButtons = {{
    {25, 290, 121, 310, kRed,        kReceiverModes[0].name, kReceiverModes[0].command},
    {25, 310, 121, 330, kGreen,      kReceiverModes[1].name, kReceiverModes[1].command},
    {25, 330, 121, 350, kBlue,       kReceiverModes[2].name, kReceiverModes[2].command},
    {25, 350, 121, 370, kCyan,       kReceiverModes[3].name, kReceiverModes[3].command},
    {25, 370, 121, 390, kMagenta,    kReceiverModes[4].name, kReceiverModes[4].command},
    {25, 390, 121, 410, kYellow,     kReceiverModes[5].name, kReceiverModes[5].command},
    {25, 410, 121, 430, kBrown,      kReceiverModes[6].name, kReceiverModes[6].command},
}};

inline constexpr std::array<Button, 4> kBandwidthButtons = {{
    {148, 350, 244, 370, kLightRed,   kReceiverBandwidths[0].name, kReceiverBandwidths[0].command},
    {148, 370, 244, 390, kLightGreen, kReceiverBandwidths[1].name, kReceiverBandwidths[1].command},
    {148, 390, 244, 410, kLightBlue,  kReceiverBandwidths[2].name, kReceiverBandwidths[2].command},
    {148, 410, 244, 430, kLightCyan,  kReceiverBandwidths[3].name, kReceiverBandwidths[3].command},
}};

inline constexpr std::array<Button, 7> kFunctionKeyButtons = {{
    {273, 330, 369, 345, kLightRed,   "Set Freq",  ""},
    {273, 345, 369, 360, kRed,        "Dial Mark", ""},
    {273, 360, 369, 375, kYellow,     "Save DB",   ""},
    {273, 375, 369, 390, kBrown,      "CHAN STO.", ""},
    {273, 390, 369, 405, kLightBlue,  "CHAN REC.", ""},
    {273, 405, 369, 420, kCyan,       "SEARCH",    ""},
    {273, 420, 369, 435, kMagenta,    "SRCH NEXT", ""},
}};
// clang-format on

// Numbers of the buttons the main loop treats specially.
constexpr int kExitButton = 7;
enum FunctionKey : int {
  kSetFreq = 1,
  kDialMark = 2,
  kSaveDb = 3,
  kChanSto = 4,
  kChanRec = 5,
  kSearch = 6,
  kSrchNext = 7,
};

inline ButtonGroup range_group() {
  return {kRangeButtons, 1};
}
inline ButtonGroup mode_group() {
  return {kModeButtons, 5};
}
inline ButtonGroup bandwidth_group() {
  return {kBandwidthButtons, 2};
}
inline ButtonGroup function_key_group() {
  return {kFunctionKeyButtons, 0};
}

// Faces, white frames and captions; nothing drawn selected.
void draw_button_group(Surface& surface, const ButtonGroup& group);

// The number of the button strictly inside which (x, y) lies, or -1. On the first pass a
// group with a selection reports its initial_selection wherever (x, y) is, and a group
// without one reports -1. A hit parks the pointer, moves the highlight (groups with a
// selection only) and puts the pointer at (x, y).
int button_group_hit(ButtonGroup& group, int x, int y, const PassContext& pass, Surface& surface,
                     Pointer& pointer);

// Moves the highlight to button n (1-based) without touching the pointer: the old selection
// is redrawn on its face with a white caption, n white inside with a black caption.
void select_button(ButtonGroup& group, int n, Surface& surface);

// initial_selection from a remembered command: the first button whose command is the whole
// line, else 1.
void preset_selection(ButtonGroup& group, std::string_view config_line);

// The command of button n (1-based), empty when there is none.
std::string_view button_command(const ButtonGroup& group, int n);

}  // namespace meridan
