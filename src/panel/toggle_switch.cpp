// Drawing, presses and re-application of the toggle switches.
#include "panel/toggle_switch.h"

#include "panel/button_group.h"
#include "screen/text.h"

namespace meridan {

namespace {

void blank_state_cell(Surface& surface, const ToggleSwitch& s) {
  surface.set_colour(0);
  surface.fill_rect(s.mid() + 1, s.top + 1, s.right - 1, s.bottom - 1);
}

void draw_state_caption(Surface& surface, const ToggleSwitch& s) {
  surface.set_colour(11);
  const int mid = s.mid();
  draw_text(surface, Align::centre, s.state_captions[static_cast<std::size_t>(s.state)],
            mid + (mid - s.left) / 2, s.top + (s.bottom - s.top) / 2, Direction::horizontal);
}

void carry_out(Switches& switches, const ToggleSwitch& s, SwitchTargets& targets) {
  switch (s.action) {
    case SwitchAction::command:
      targets.link.send_command(s.commands[static_cast<std::size_t>(s.state)]);
      break;
    case SwitchAction::database:
      if (targets.select_database) targets.select_database(s.state);
      break;
    case SwitchAction::auto_database:
      switches.auto_database = s.state == 1;
      break;
  }
}

void preset_from_commands(ToggleSwitch& s, std::string_view line) {
  for (std::size_t i = 0; i < s.commands.size(); ++i) {
    if (s.commands[i] == line) {
      s.state = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace

void draw_switches(Surface& surface, const Switches& switches) {
  for (const ToggleSwitch& s : switches.table) {
    const int mid = s.mid();
    surface.set_colour(s.colour);
    surface.fill_rect(s.left, s.top, mid, s.bottom);
    surface.set_colour(15);
    surface.frame_rect(s.left, s.top, mid, s.bottom);
    surface.frame_rect(mid, s.top, s.right, s.bottom);
    surface.set_colour(caption_colour(s.colour));
    draw_text(surface, Align::centre, s.caption, s.left + (mid - s.left) / 2,
              s.top + (s.bottom - s.top) / 2, Direction::horizontal);
  }
}

int click_switch(Switches& switches, int x, int y, Surface& surface, SwitchTargets& targets) {
  int hit = -1;
  for (std::size_t i = 0; i < switches.table.size(); ++i) {
    ToggleSwitch& s = switches.table[i];
    if (!(s.left < x && x < s.mid() && s.top < y && y < s.bottom)) continue;
    s.state = s.state + 1 > s.state_count() - 1 ? 0 : s.state + 1;
    blank_state_cell(surface, s);
    draw_state_caption(surface, s);
    carry_out(switches, s, targets);
    hit = static_cast<int>(i) + 1;
  }
  return hit;
}

void apply_switches(Switches& switches, int shifted_hour, Surface& surface,
                    SwitchTargets& targets) {
  for (ToggleSwitch& s : switches.table) {
    blank_state_cell(surface, s);
    if (s.action == SwitchAction::database && switches.auto_database && shifted_hour >= 0 &&
        shifted_hour < s.state_count()) {
      s.state = shifted_hour;
    }
    carry_out(switches, s, targets);
    draw_state_caption(surface, s);
  }
}

void preset_agc_state(Switches& switches, std::string_view config_line) {
  preset_from_commands(switches.table[kAgc], config_line);
}

void preset_attenuator_state(Switches& switches, std::string_view config_line) {
  preset_from_commands(switches.table[kAtten], config_line);
}

}  // namespace meridan
