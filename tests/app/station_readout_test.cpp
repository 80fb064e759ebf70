// The readout of the stations near the pointer fits the message line, cut at a word's end.
#include "app/station_readout.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(StationReadout, ALongReadoutIsCutAtAWordNotInsideOne) {
  LabelList labels;
  labels.store_label("RSI", 6190.0);
  labels.store_label("RFA", 6192.0);
  labels.store_label("CRI", 6188.0);
  labels.store_label("BBC", 6195.0);
  ScheduleDetails details;
  details[6190.0] = StationDetails{"RSI", "Radio Slovakia Int.", "S", "0100-0127", "", "", ""};
  // In full 79 characters: the cut at 74 would fall inside the time.
  EXPECT_EQ(station_readout_text(labels, details, 6190.0),
            "6190 RSI  6192 RFA  6188 CRI  6195 BBC   RSI: Radio Slovakia Int., S");
  // What fits stays whole.
  LabelList fewer;
  fewer.store_label("RSI", 6190.0);
  fewer.store_label("RFA", 6192.0);
  fewer.store_label("CRI", 6188.0);
  EXPECT_EQ(station_readout_text(fewer, details, 6190.0),
            "6190 RSI  6192 RFA  6188 CRI   RSI: Radio Slovakia Int., S, 0100-0127");
}

}  // namespace
}  // namespace meridan
