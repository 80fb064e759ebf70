// The display following the receiver: what a rig backend reported, applied in the pass through
// the same records and drawing as the panel's own tuning and mode presses.
#pragma once

#include <vector>

#include "dial/chart.h"
#include "dial/tuning.h"
#include "link/link.h"
#include "link/receiver.h"
#include "panel/button_group.h"
#include "panel/toggle_switch.h"
#include "platform/message_sink.h"
#include "screen/surface.h"

namespace meridan {

// The records a report may change.
struct FollowTargets {
  Chart& chart;
  TuningState& tuning;
  CommandMemory& memory;
  ButtonGroup& modes;
  ButtonGroup& bandwidths;
  Switches& switches;
  Surface& surface;
  MessageSink& messages;
  long& passband_hz;  // the passband the receiver last reported with its mode (0: not said)
};

// A new frequency becomes slot F, the Freq field and the dial cursor (at its column when the
// bar or dial shows it); a new mode the highlighted mode button and slot D; a bandwidth, AGC
// or attenuator setting the highlighted bandwidth button or the switch's state, and its slot;
// a message goes to the message sink in its tone. Nothing is sent back. A typed frequency
// waiting for this pass wins over a reported one. The passband reported with a mode becomes
// `passband_hz`. The surface's colours are left as they were.
void follow_receiver(const std::vector<ReceiverReport>& reports, FollowTargets& targets);

}  // namespace meridan
