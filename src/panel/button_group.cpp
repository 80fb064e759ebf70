// Drawing, hit testing and the moving highlight of the push-button groups.
#include "panel/button_group.h"

#include "screen/text.h"

namespace meridan {

namespace {

void draw_caption(Surface& surface, const Button& b) {
  draw_text(surface, Align::centre, b.label, b.x1 + (b.x2 - b.x1) / 2, b.y1 + (b.y2 - b.y1) / 2,
            Direction::horizontal);
}

bool strictly_inside(const Button& b, int x, int y) {
  return b.x1 < x && x < b.x2 && b.y1 < y && y < b.y2;
}

// The inside of the frame only, so the white frame stays.
void fill_inside(Surface& surface, const Button& b, int colour) {
  surface.set_colour(colour);
  surface.fill_rect(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1);
}

}  // namespace

int caption_colour(int face_colour) {
  switch (face_colour) {
    case 7:
    case 10:
    case 11:
    case 14:
    case 15:
      return 4;
    default:
      return 15;
  }
}

void draw_button_group(Surface& surface, const ButtonGroup& group) {
  for (const Button& b : group.buttons) {
    surface.set_colour(b.colour);
    surface.fill_rect(b.x1, b.y1, b.x2, b.y2);
    surface.set_colour(15);
    surface.frame_rect(b.x1, b.y1, b.x2, b.y2);
    surface.set_colour(caption_colour(b.colour));
    draw_caption(surface, b);
  }
}

int button_group_hit(ButtonGroup& group, int x, int y, bool initial_pass, Surface& surface,
                     Pointer& pointer) {
  if (initial_pass && group.initial_selection == 0) return -1;
  int hit = -1;
  for (std::size_t i = 0; i < group.buttons.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (strictly_inside(group.buttons[i], x, y) ||
        (initial_pass && number == group.initial_selection)) {
      hit = number;
      break;
    }
  }
  if (hit == -1) return -1;

  pointer.park();
  if (group.initial_selection != 0) select_button(group, hit, surface);
  pointer.set_position(x, y);
  return hit;
}

void select_button(ButtonGroup& group, int n, Surface& surface) {
  const auto count = static_cast<int>(group.buttons.size());
  if (n < 1 || n > count) return;
  if (group.selected >= 1 && group.selected <= count) {
    // Deselected buttons get a white caption whatever their face colour.
    const Button& old = group.buttons[static_cast<std::size_t>(group.selected - 1)];
    fill_inside(surface, old, old.colour);
    surface.set_colour(15);
    draw_caption(surface, old);
  }
  const Button& now = group.buttons[static_cast<std::size_t>(n - 1)];
  fill_inside(surface, now, 15);
  surface.set_colour(0);
  draw_caption(surface, now);
  group.selected = n;
}

void preset_selection(ButtonGroup& group, std::string_view config_line) {
  group.initial_selection = 1;
  for (std::size_t i = 0; i < group.buttons.size(); ++i) {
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
