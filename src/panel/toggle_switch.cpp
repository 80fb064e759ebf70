// Drawing, presses and re-application of the toggle switches.
#include "panel/toggle_switch.h"

#include "screen/palette.h"
#include "screen/text.h"

namespace meridan {

namespace {

// Frames are white, the state cell black inside with its caption light cyan.
constexpr int kFrameColour = kWhite;
constexpr int kStateFill = kBlack;
constexpr int kStateCaption = kLightCyan;

// The inset spares the frame, which draw_switches draws once and the later state changes do not
// redraw.
void blank_state_cell(Surface& surface, const ToggleSwitch& s) {
  surface.set_colour(kStateFill);
  surface.fill_rect(s.state_cell().inset(1));
}

// Centred on the state cell as if it were as wide as the caption cell.
void draw_state_caption(Surface& surface, const ToggleSwitch& s) {
  surface.set_colour(kStateCaption);
  const Rect caption = s.caption_cell();
  // The state is used as an index unchecked, so whoever sets it must keep it within the switch's
  // captions.
  draw_text(surface, Align::centre, s.state_captions[static_cast<std::size_t>(s.state)],
            s.mid() + caption.width() / 2, caption.centre_y(), Direction::horizontal);
}

// Acts on the state the switch holds now, so callers set s.state first. A command switch sends the
// command at that index, a database switch passes the state on as the database number, and the
// automatic one only sets the shared flag that apply_switches and the clock read.
void carry_out(Switches& switches, const ToggleSwitch& s, SwitchTargets& targets) {
  switch (s.action) {
    case SwitchAction::command:
      targets.link.send_command(s.commands[static_cast<std::size_t>(s.state)]);
      break;
    case SwitchAction::database:
      // The callback may be unset; the switch then changes on screen only.
      if (targets.select_database) targets.select_database(s.state);
      break;
    case SwitchAction::auto_database:
      switches.auto_database = s.state == 1;
      break;
  }
}

// Changes the stored state alone, with nothing drawn or sent. A line that matches no command
// leaves the state as it was, and the first of equal commands wins.
void preset_from_commands(ToggleSwitch& s, std::string_view line) {
  for (std::size_t i = 0; i < s.commands.size(); ++i) {
    if (s.commands[i] == line) {
      s.state = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace

// State cells get their frame but no caption; apply_switches fills them in.
void draw_switches(Surface& surface, const Switches& switches) {
  for (const ToggleSwitch& s : switches.table) {
    const Rect caption = s.caption_cell();
    surface.set_colour(s.colour);
    surface.fill_rect(caption);
    surface.set_colour(kFrameColour);
    surface.frame_rect(caption);
    surface.frame_rect(s.state_cell());
    surface.set_colour(caption_colour(s.colour));
    draw_text(surface, Align::centre, s.caption, caption.centre_x(), caption.centre_y(),
              Direction::horizontal);
  }
}

int click_switch(Switches& switches, int x, int y, Surface& surface, SwitchTargets& targets) {
  int hit = -1;
  for (std::size_t i = 0; i < switches.table.size(); ++i) {
    ToggleSwitch& s = switches.table[i];
    // Only the caption cell takes presses. A press on the state cell beside it does nothing.
    if (!s.caption_cell().strictly_contains(x, y)) continue;
    // Steps to the next state and wraps after the last: with three states, 0 goes to 1, 1 to 2 and
    // 2 back to 0.
    s.state = s.state + 1 > s.state_count() - 1 ? 0 : s.state + 1;
    blank_state_cell(surface, s);
    draw_state_caption(surface, s);
    carry_out(switches, s, targets);
    hit = static_cast<int>(i) + 1;
  }
  return hit;
}

bool set_switch(Switches& switches, std::size_t index, int state, Surface& surface,
                SwitchTargets& targets) {
  // Both checks come before any change, so a false return means nothing was stored, drawn or sent.
  // Asking for the state already held still carries out the action again.
  if (index >= switches.table.size()) return false;
  ToggleSwitch& s = switches.table[index];
  if (state < 0 || state >= s.state_count()) return false;
  s.state = state;
  blank_state_cell(surface, s);
  draw_state_caption(surface, s);
  carry_out(switches, s, targets);
  return true;
}

void apply_switches(Switches& switches, int shifted_hour, Surface& surface,
                    SwitchTargets& targets) {
  // Every switch is carried out, changed or not, so an hourly change of database also sends the
  // command switches' current commands again.
  for (ToggleSwitch& s : switches.table) {
    blank_state_cell(surface, s);
    // The hour serves directly as the database number, so 13:05 shifted time picks state 13. An
    // hour outside the switch's states, such as kNoHour, leaves the chosen database alone. The
    // flag is read when this switch's turn comes, so an automatic switch earlier in the table has
    // already set it.
    if (s.action == SwitchAction::database && switches.auto_database && shifted_hour >= 0 &&
        shifted_hour < s.state_count()) {
      s.state = shifted_hour;
    }
    // Must follow the choice of state above, or the previous database would be selected.
    carry_out(switches, s, targets);
    draw_state_caption(surface, s);
  }
}

// Brings the panel into line with a command without carrying it out, so nothing is sent and no
// action runs. The search stops at the first switch that has the command; false means no switch
// has it and nothing was redrawn.
bool show_commanded_state(Switches& switches, std::string_view command, Surface& surface) {
  for (ToggleSwitch& s : switches.table) {
    for (std::size_t i = 0; i < s.commands.size(); ++i) {
      if (s.commands[i] != command) continue;
      s.state = static_cast<int>(i);
      blank_state_cell(surface, s);
      draw_state_caption(surface, s);
      return true;
    }
  }
  return false;
}

void preset_agc_state(Switches& switches, std::string_view config_line) {
  // kAgc is a position in the table, so the table's order and the constant must change together.
  // The same holds for kAtten below.
  preset_from_commands(switches.table[kAgc], config_line);
}

void preset_attenuator_state(Switches& switches, std::string_view config_line) {
  preset_from_commands(switches.table[kAtten], config_line);
}

}  // namespace meridan
