// Drawing, hit testing and the moving highlight of the push-button groups.
#include "panel/button_group.h"

#include "screen/text.h"

namespace meridan {

namespace {

// Frames are white; a selected button is white inside with a black caption.
constexpr int kFrameColour = kWhite;
constexpr int kSelectedFace = kWhite;
constexpr int kSelectedCaption = kBlack;
constexpr int kDeselectedCaption = kWhite;

void draw_caption(Surface& surface, const Button& b) {
  draw_text(surface, Align::centre, b.label, b.rect().centre_x(), b.rect().centre_y(),
            Direction::horizontal);
}

// The inside of the frame only, so the white frame stays.
void fill_inside(Surface& surface, const Button& b, int colour) {
  surface.set_colour(colour);
  surface.fill_rect(b.rect().inset(1));
}

}  // namespace

// Reads nothing of group.selected, so drawing a group again wipes its highlight from the screen
// while the field keeps its number.
void draw_button_group(Surface& surface, const ButtonGroup& group) {
  for (const Button& b : group.buttons) {
    surface.set_colour(b.colour);
    surface.fill_rect(b.rect());
    surface.set_colour(kFrameColour);
    surface.frame_rect(b.rect());
    surface.set_colour(caption_colour(b.colour));
    draw_caption(surface, b);
  }
}

int button_group_hit(ButtonGroup& group, int x, int y, const PassContext& pass, Surface& surface,
                     Pointer& pointer) {
  // A group without a selection leaves before the hit test, so no function key can fire from the
  // pointer's position on the first pass.
  if (pass.initial_pass && group.initial_selection == 0) return -1;
  int hit = -1;
  for (std::size_t i = 0; i < group.buttons.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // Neighbouring buttons share an edge, and the strict test gives that edge to neither: in the
    // range column y = 310 hits nothing, y = 311 the second button.
    if (group.buttons[i].rect().strictly_contains(x, y) ||
        (pass.initial_pass && number == group.initial_selection)) {
      hit = number;
      break;
    }
  }
  if (hit == -1) return -1;

  // The pointer is parked before any drawing and put back after it. A miss has returned already
  // and leaves it alone.
  pointer.park();
  // Function keys have initial_selection 0, so they report a press without lighting up and their
  // selected stays 0.
  if (group.initial_selection != 0) select_button(group, hit, surface);
  pointer.set_position(x, y);
  return hit;
}

void select_button(ButtonGroup& group, int n, Surface& surface) {
  const auto count = static_cast<int>(group.buttons.size());
  if (n < 1 || n > count) return;
  // With selected still 0 there is no old button to restore. Pressing the selected button again
  // restores it and then highlights it once more, so it ends up selected.
  if (group.selected >= 1 && group.selected <= count) {
    // Deselected buttons get a white caption whatever their face colour.
    const Button& old = group.buttons[static_cast<std::size_t>(group.selected - 1)];
    fill_inside(surface, old, old.colour);
    surface.set_colour(kDeselectedCaption);
    draw_caption(surface, old);
  }
  const Button& now = group.buttons[static_cast<std::size_t>(n - 1)];
  fill_inside(surface, now, kSelectedFace);
  surface.set_colour(kSelectedCaption);
  draw_caption(surface, now);
  // Stored last, because the code above still needs the old number.
  group.selected = n;
}

void preset_selection(ButtonGroup& group, std::string_view config_line) {
  // Replaces the group's built-in default even when nothing matches: the mode group's 5 becomes 1
  // for an unknown line.
  group.initial_selection = 1;
  for (std::size_t i = 0; i < group.buttons.size(); ++i) {
    // Buttons that send nothing are skipped, so an empty line cannot match one of them.
    if (!group.buttons[i].command.empty() && group.buttons[i].command == config_line) {
      group.initial_selection = static_cast<int>(i) + 1;
      return;
    }
  }
}

std::string_view button_command(const ButtonGroup& group, int n) {
  if (n < 1 || n > static_cast<int>(group.buttons.size())) return {};
  return group.buttons[static_cast<std::size_t>(n - 1)].command;
}

}  // namespace meridan
