// Memory-channel selector, panel, store and recall.
#include "panel/memory_channels.h"

#include <climits>
#include <cstdio>
#include <string>

#include "platform/text_number.h"
#include "screen/layout.h"
#include "screen/text.h"

namespace meridan {

namespace {

// The fill covers the whole rectangle, edges included, so the frame and caption have to follow it.
void draw_selector_button(Surface& surface, const SelectorButton& button, bool selected) {
  const int fill = selected ? kSelectorSelectedFill : kSelectorUnselectedFill;
  surface.set_colour(fill);
  surface.fill_rect(button.rect);
  surface.set_colour(kSelectorFrame);
  surface.frame_rect(button.rect);
  surface.set_colour(selected ? kBlack : kWhite);
  draw_text(surface, Align::centre, button.caption, button.rect.centre_x(), button.rect.centre_y(),
            Direction::horizontal);
}

// Light cyan cells; every fifth one blue, with its number in light cyan.
constexpr int kCellColour = kLightCyan;
constexpr int kNumberedCellColour = kBlue;
constexpr int kPanelInk = kLightCyan;

void draw_cell_row(Surface& surface, int x0, int y0, const ChannelRow& row) {
  const int y = y0 + row.cell_top;
  for (int i = 0; i < kChannelsPerRow; ++i) {
    const int x = x0 + i * kChannelCell;
    int cell_colour = kCellColour;
    // Columns 0, 5, 10 and so on up to 95 are numbered, which in the second row reads 100 to 195.
    if (i % 5 == 0) {
      surface.set_colour(kPanelInk);
      draw_text(surface, Align::centre, std::to_string(row.first_channel + i), x + 3,
                y0 + row.number_y, Direction::horizontal);
      cell_colour = kNumberedCellColour;
    }
    surface.set_colour(cell_colour);
    // Five of the column's six pixels are filled, leaving its left one as a gap. With the panel at
    // (20, 239), channel 7 starts at x = 62 and fills 63 to 67, y from 239 to 245.
    surface.fill_rect(x + 1, y, x + kChannelCell - 1, y + kChannelCell);
  }
}

}  // namespace

// Neither button is lit here although the panel starts in recall mode; the first pass through
// hit_mcm_selector lights RECALL.
void draw_mcm_selector(Surface& surface) {
  draw_selector_button(surface, kStoreButton, false);
  draw_selector_button(surface, kRecallButton, false);
  surface.set_colour(kSelectorFrame);
  surface.frame_rect(kMcmCaptionBox);
  draw_text(surface, Align::centre, "MCM", kMcmCaptionBox.centre_x(), kMcmCaptionBox.centre_y(),
            Direction::horizontal);
}

int hit_mcm_selector(ChannelPanel& panel, int x, int y, const PassContext& pass, Surface& surface,
                     Pointer& pointer) {
  int mode = -1;
  // The buttons meet at x = 78, and the strict tests leave that line to neither.
  if (pass.initial_pass || kRecallButton.rect.strictly_contains(x, y)) {
    mode = kRecall;
  } else if (kStoreButton.rect.strictly_contains(x, y)) {
    mode = kStore;
  } else {
    return -1;
  }
  pointer.park();
  // Both buttons are redrawn from the new mode, so the old highlight goes without anyone having to
  // know which button had it.
  draw_selector_button(surface, kRecallButton, mode == kRecall);
  draw_selector_button(surface, kStoreButton, mode == kStore);
  pointer.set_position(x, y);
  panel.mcm_mode = mode;
  return mode;
}

void draw_channel_panel(Surface& surface, ChannelPanel& panel, int x0, int y0) {
  // Kept so that presses are measured from the place the cells were really drawn.
  panel.x0 = x0;
  panel.y0 = y0;
  for (const ChannelRow& row : kChannelRows) draw_cell_row(surface, x0, y0, row);
  surface.set_colour(kPanelInk);
  surface.frame_rect(x0 + kChannelPanelFrame.left, y0 + kChannelPanelFrame.top,
                     x0 + kChannelPanelFrame.right, y0 + kChannelPanelFrame.bottom);
}

int hit_channel_panel(const ChannelPanel& panel, int x, int y) {
  // This must come before the division, which rounds towards zero: a press just left of the panel
  // would otherwise count as column 0. It also keeps the column within 0 to 99.
  if (x < panel.x0 || x >= panel.x0 + kChannelsPerRow * kChannelCell) return -1;
  const int column = (x - panel.x0) / kChannelCell;
  for (const ChannelRow& row : kChannelRows) {
    const int top = panel.y0 + row.band_top;
    // With the top at 239 the bands cover y from 239 to 245 and from 247 to 253, so y = 246
    // belongs to no channel. A press at (62, 247) is column 7 of the second row, channel 107.
    if (top <= y && y <= top + kChannelCell) return row.first_channel + column;
  }
  return -1;
}

std::string channel_command(int n) {
  char text[16];
  // The buffer holds any int: "C", at most eleven characters and the terminator make thirteen.
  std::snprintf(text, sizeof text, "C%03d", n);
  return text;
}

void recall_channel(Link& link, int n) {
  link.send_command(channel_command(n));
}

// Begins with the very command a recall sends; the settings and "E1" after it are what make it a
// store.
void store_channel(Link& link, int n) {
  link.send_command(channel_command(n));
  link.resend_settings();
  link.send_command("E1");
}

void channel_press_action(const ChannelPanel& panel, int n, Link& link, Surface& surface) {
  const char* word = nullptr;
  // Any mode other than kStore recalls, so a stray value cannot overwrite a channel.
  if (panel.mcm_mode == kStore) {
    store_channel(link, n);
    word = "Stored";
  } else {
    recall_channel(link, n);
    word = "Recalled";
  }
  char text[48];
  std::snprintf(text, sizeof text, "%s channel=%d  ", word, n);
  show_message(surface, text);
}

int reply_integer(std::string_view reply) {
  const long long value = leading_integer(reply);
  // Clamped while still a long long, since narrowing first would lose the value: 3000000000 gives
  // INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace meridan
