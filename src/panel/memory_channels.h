// The memory-channel controls: the RECALL/STORE selector, the 200-cell channel panel, the
// store and recall commands and the number typed at the channel function keys.
#pragma once

#include <string_view>

#include "link/link.h"
#include "screen/palette.h"
#include "screen/pass_context.h"
#include "screen/pointer.h"
#include "screen/rect.h"
#include "screen/surface.h"

namespace meridan {

enum McmMode : int { kRecall = 1, kStore = 2 };

// The RECALL and STORE buttons side by side, the "MCM" caption box under where they meet.
struct SelectorButton {
  Rect rect;
  std::string_view caption;
};
inline constexpr SelectorButton kRecallButton = {{20, 194, 78, 214}, "RECALL"};
inline constexpr SelectorButton kStoreButton = {{78, 194, 136, 214}, "STORE"};
inline constexpr Rect kMcmCaptionBox = {49, 214, 107, 228};
// Frames and captions in light cyan; the selected button is light cyan with a black
// caption, the other blue with a white one.
constexpr int kSelectorFrame = kLightCyan;
constexpr int kSelectorSelectedFill = kLightCyan;
constexpr int kSelectorUnselectedFill = kBlue;

constexpr int kChannelCell = 6;       // width of a channel's column and height of a cell row
constexpr int kChannelsPerRow = 100;  // two rows: channels 0-99 above, 100-199 below
// Top left of channel 0's cell on the fixed screen.
constexpr int kChannelPanelLeft = 20;
constexpr int kChannelPanelTop = 239;

// One row of the panel, relative to the top of channel 0's cell. Its cells and its pressable
// band are each kChannelCell + 1 pixels high, both edges included; the second row's band sits
// one pixel above its cells. Every fifth cell's number is centred on number_y.
struct ChannelRow {
  int first_channel;
  int cell_top;
  int band_top;
  int number_y;
};
// The drawing and the hit test both read these.
inline constexpr ChannelRow kChannelRows[] = {
    {0, 0, 0, -6},
    {kChannelsPerRow, kChannelCell + 3, kChannelCell + 2, kChannelCell + 3 + 12},
};
// The frame around both rows, relative to the top left of channel 0's cell.
inline constexpr Rect kChannelPanelFrame = {-11, -11, kChannelsPerRow* kChannelCell + 11,
                                            2 * kChannelCell + 14};

struct ChannelPanel {
  int mcm_mode = kRecall;
  int x0 = kChannelPanelLeft;  // origin of the last draw_channel_panel
  int y0 = kChannelPanelTop;
};

// Both buttons not selected, then the "MCM" caption box.
void draw_mcm_selector(Surface& surface);

// 1 (RECALL), 2 (STORE) or -1 for a press strictly inside neither; the first pass selects
// RECALL wherever the press was. A hit redraws both buttons between parking the pointer and
// putting it back at (x, y), and becomes panel.mcm_mode.
int hit_mcm_selector(ChannelPanel& panel, int x, int y, const PassContext& pass, Surface& surface,
                     Pointer& pointer);

// Cells, numbers and frame with the first cell's top left at (x0, y0), which the panel keeps
// for hit_channel_panel.
void draw_channel_panel(Surface& surface, ChannelPanel& panel, int x0, int y0);

// Channel 0-199 whose column and band hold (x, y), or -1. Unlike the buttons, a column takes
// its left edge, and a band both its edges.
int hit_channel_panel(const ChannelPanel& panel, int x, int y);

// "C%03d" with n, unchecked: 7 gives C007, -5 gives C-05.
std::string channel_command(int n);
void recall_channel(Link& link, int n);
// The channel command, the current settings, then "E1" to store them.
void store_channel(Link& link, int n);

// Recalls or stores channel n by panel.mcm_mode and says so on the message line, in the
// text colour in force.
void channel_press_action(const ChannelPanel& panel, int n, Link& link, Surface& surface);

// The leading decimal number of a reply, with an optional sign; 0 when it does not start
// with one. Numbers beyond the int range are clamped to it.
int reply_integer(std::string_view reply);

}  // namespace meridan
