// The five multi-state switches (AGC, Atten, Rem, Dbase, ADB): table, drawing, presses and
// re-applying them all.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "link/link.h"
#include "link/receiver_facts.h"
#include "platform/calendar.h"
#include "screen/palette.h"
#include "screen/rect.h"
#include "screen/surface.h"

namespace meridan {

// What carrying out a state does.
enum class SwitchAction {
  command,        // sends the state's receiver command
  database,       // selects the label database numbered by the state
  auto_database,  // sets the automatic-database flag (state 1 = on)
};

struct ToggleSwitch {
  Rect box;    // the whole switch: the caption cell on the left half, the state cell on the right
  int colour;  // caption cell colour
  std::string_view caption;
  std::span<const std::string_view> state_captions;  // one per state: the state count
  std::span<const std::string_view> commands;        // per state, for SwitchAction::command
  SwitchAction action;
  int state;

  constexpr int mid() const { return box.centre_x(); }
  constexpr Rect caption_cell() const { return {box.left, box.top, mid(), box.bottom}; }
  constexpr Rect state_cell() const { return {mid(), box.top, box.right, box.bottom}; }
  int state_count() const { return static_cast<int>(state_captions.size()); }
};

// The AGC switch's states Off, Slow, Fast: the receiver's own numbering differs.
inline constexpr std::array<std::string_view, 3> kOffSlowFast = {
    kReceiverAgc[kAgcSwitchOrder[0]].name, kReceiverAgc[kAgcSwitchOrder[1]].name,
    kReceiverAgc[kAgcSwitchOrder[2]].name};
inline constexpr std::array<std::string_view, 2> kOffOn = {"Off", "On"};
inline constexpr std::array<std::string_view, kHoursPerDay> kHours = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
    "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};
inline constexpr std::array<std::string_view, 3> kAgcCommands = {
    kReceiverAgc[kAgcSwitchOrder[0]].command, kReceiverAgc[kAgcSwitchOrder[1]].command,
    kReceiverAgc[kAgcSwitchOrder[2]].command};
inline constexpr std::array<std::string_view, 2> kAttenCommands = {kReceiverAttenuator[0].command,
                                                                   kReceiverAttenuator[1].command};
inline constexpr std::array<std::string_view, 2> kRemCommands = {"H0", "H1"};

// clang-format off
inline constexpr std::array<ToggleSwitch, 5> kSwitchTable = {{
    {{398, 330, 494, 350}, kBlue,     "AGC",   kOffSlowFast, kAgcCommands,   SwitchAction::command,       1},
    {{398, 350, 494, 370}, kYellow,   "Atten", kOffOn,       kAttenCommands, SwitchAction::command,       0},
    {{398, 370, 494, 390}, kBrown,    "Rem",   kOffOn,       kRemCommands,   SwitchAction::command,       1},
    {{398, 390, 494, 410}, kRed,      "Dbase", kHours,       {},             SwitchAction::database,      0},
    {{398, 410, 494, 430}, kGreen,    "ADB",   kOffOn,       {},             SwitchAction::auto_database, 1},
}};
// clang-format on

enum SwitchIndex : std::size_t { kAgc = 0, kAtten = 1, kRem = 2, kDbase = 3, kAdb = 4 };

struct Switches {
  std::array<ToggleSwitch, 5> table = kSwitchTable;
  bool auto_database = true;
};

// Loads the hour file of a database number and then the common file.
using SelectDatabase = std::function<void(int)>;

// What the switches act on.
struct SwitchTargets {
  Link& link;
  SelectDatabase select_database;
};

// Caption cells with their names, state cells framed and left empty.
void draw_switches(Surface& surface, const Switches& switches);

// A press strictly inside a caption cell advances that switch, shows and carries out the new
// state. Returns the switch's number (1-5) or -1 when no switch was hit.
int click_switch(Switches& switches, int x, int y, Surface& surface, SwitchTargets& targets);

// Switch `index` to `state`, shown and carried out as a press that lands on it. False (and
// nothing done) for a state the switch does not have.
bool set_switch(Switches& switches, std::size_t index, int state, Surface& surface,
                SwitchTargets& targets);

// Carries out every switch's state in table order. With auto_database on, Dbase takes the
// shifted hour (0-23) as its database and state.
void apply_switches(Switches& switches, int shifted_hour, Surface& surface, SwitchTargets& targets);

// The command switch (AGC, Atten, Rem) with a state whose command is `command` takes that
// state and shows it, carrying nothing out: the receiver was set so already. False when no
// switch has the command.
bool show_commanded_state(Switches& switches, std::string_view command, Surface& surface);

// States from remembered commands: a line equal to one of the switch's commands selects
// that state, any other leaves it alone.
void preset_agc_state(Switches& switches, std::string_view config_line);
void preset_attenuator_state(Switches& switches, std::string_view config_line);

}  // namespace meridan
