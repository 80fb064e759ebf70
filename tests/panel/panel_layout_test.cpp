// Each panel control is drawn and hit where its one row says: its frame on the row's corners,
// a press at the row's centre hits it, one on the row's border hits nothing. And no two
// controls' insides overlap, so a moved row that lands on another control is caught.
#include <gtest/gtest.h>

#include <vector>

#include "panel/button_group.h"
#include "panel/memory_channels.h"
#include "panel/toggle_switch.h"
#include "screen/message_line.h"
#include "support/fakes.h"

namespace meridan {
namespace {

using testing::RecordingPointerDriver;
using testing::RecordingSerial;

// The row's four edge midpoints: on the border, so on no control.
std::vector<std::pair<int, int>> border_points(const Rect& r) {
  return {{r.centre_x(), r.top},
          {r.centre_x(), r.bottom},
          {r.left, r.centre_y()},
          {r.right, r.centre_y()}};
}

class PanelLayout : public ::testing::Test {
 protected:
  Surface surface;
  RecordingPointerDriver driver;
  Pointer pointer{driver};
  RecordingSerial serial;
  MessageLine messages{surface};
  Link link{serial, messages};
  SwitchTargets targets{link, nullptr};
  // Not the first pass, on which a group with an initial selection would report it whatever the
  // position.
  const PassContext later{false};
};

TEST_F(PanelLayout, ButtonsAreDrawnAndHitByTheirRows) {
  // The loop works on copies, since each hit changes the group's selection.
  for (ButtonGroup group : {range_group(), mode_group(), bandwidth_group(), function_key_group()}) {
    draw_button_group(surface, group);
    for (std::size_t i = 0; i < group.buttons.size(); ++i) {
      const Rect r = group.buttons[i].rect();
      SCOPED_TRACE(group.buttons[i].label);
      EXPECT_EQ(surface.pixel(r.left, r.top), kWhite);
      EXPECT_EQ(surface.pixel(r.right, r.bottom), kWhite);
      // Hits count from 1, the table from 0. The selection left by one hit stays for the next, so
      // each button is also tested with another one selected.
      EXPECT_EQ(button_group_hit(group, r.centre_x(), r.centre_y(), later, surface, pointer),
                static_cast<int>(i) + 1);
      // A midpoint that lay inside another button of the group would report that one instead of
      // -1, so this catches overlaps within a group as well.
      for (const auto& [x, y] : border_points(r)) {
        EXPECT_EQ(button_group_hit(group, x, y, later, surface, pointer), -1) << x << "," << y;
      }
    }
  }
}

TEST_F(PanelLayout, SwitchesAndSelectorAreDrawnAndHitByTheirRows) {
  Switches switches;
  draw_switches(surface, switches);
  for (std::size_t i = 0; i < switches.table.size(); ++i) {
    // The caption cell is the part that takes clicks, while the frame runs on to the right edge of
    // the whole box. That is why the lower right corner is looked up from the box and the presses
    // from the cell.
    const Rect cell = switches.table[i].caption_cell();
    SCOPED_TRACE(switches.table[i].caption);
    EXPECT_EQ(surface.pixel(cell.left, cell.top), kWhite);
    EXPECT_EQ(surface.pixel(switches.table[i].box.right, cell.bottom), kWhite);
    for (const auto& [x, y] : border_points(cell)) {
      EXPECT_EQ(click_switch(switches, x, y, surface, targets), -1) << x << "," << y;
    }
    EXPECT_EQ(click_switch(switches, cell.centre_x(), cell.centre_y(), surface, targets),
              static_cast<int>(i) + 1);
  }

  draw_mcm_selector(surface);
  // The first element names std::pair so that the list's type can be deduced; the second, in bare
  // braces, takes its type from it.
  for (const auto& [button, mode] : {std::pair{kRecallButton, kRecall}, {kStoreButton, kStore}}) {
    SCOPED_TRACE(button.caption);
    EXPECT_EQ(surface.pixel(button.rect.left, button.rect.top), kSelectorFrame);
    EXPECT_EQ(surface.pixel(button.rect.right, button.rect.bottom), kSelectorFrame);
    // A new panel for each button, so the mode chosen by the previous one cannot influence the
    // result.
    ChannelPanel panel;
    EXPECT_EQ(hit_mcm_selector(panel, button.rect.centre_x(), button.rect.centre_y(), later,
                               surface, pointer),
              mode);
    for (const auto& [x, y] : border_points(button.rect)) {
      EXPECT_EQ(hit_mcm_selector(panel, x, y, later, surface, pointer), -1) << x << "," << y;
    }
  }
}

TEST(PanelRows, NoTwoControlsOverlap) {
  std::vector<std::pair<std::string_view, Rect>> rows;
  // The tables are arrays of different lengths and so of different types; as spans they can share
  // one list.
  for (const auto& table :
       {std::span<const Button>(kRangeButtons), std::span<const Button>(kModeButtons),
        std::span<const Button>(kBandwidthButtons), std::span<const Button>(kFunctionKeyButtons)}) {
    for (const Button& b : table) rows.emplace_back(b.label, b.rect());
  }
  // The whole box counts here, not just the caption cell, because the rest of the switch takes up
  // screen space too.
  for (const ToggleSwitch& s : kSwitchTable) rows.emplace_back(s.caption, s.box);
  rows.emplace_back(kRecallButton.caption, kRecallButton.rect);
  rows.emplace_back(kStoreButton.caption, kStoreButton.rect);
  rows.emplace_back("MCM", kMcmCaptionBox);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Starting after i compares each pair once and no row with itself.
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      // Only insides are compared, so neighbours may share a border line, as RTTY and CW do. The
      // two names in the message tell which row has to move.
      EXPECT_FALSE(rows[i].second.insides_overlap(rows[j].second))
          << rows[i].first << " / " << rows[j].first;
    }
  }
}

}  // namespace
}  // namespace meridan
