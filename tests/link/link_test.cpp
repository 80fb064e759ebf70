// send_command's letter rules, the re-send and the messages of a failing line.
#include "link/link.h"

#include <gtest/gtest.h>

#include "screen/layout.h"
#include "screen/message_line.h"
#include "support/fakes.h"

namespace meridan {
namespace {

constexpr std::string_view kBuiltInResend = "A0B0D4F00113000G0I0";

std::string message_line(const Surface& surface) {
  std::string text;
  for (int column = kMessageColumn; column <= kTextColumns; ++column) {
    text += surface.text_cell(kMessageRow, column);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class LinkTest : public ::testing::Test {
 protected:
  testing::RecordingSerial device;
  Surface surface;
  MessageLine messages{surface};
  Link link{device, messages};
};

TEST_F(LinkTest, ResendOfBuiltInSlotsIsNineteenCharactersInOrder) {
  link.resend_settings();
  EXPECT_EQ(device.take(), kBuiltInResend);
  // One write per slot: nothing is ever joined or added between commands.
  EXPECT_EQ(device.writes, (std::vector<std::string>{"A0", "B0", "D4", "F00113000", "G0", "I0"}));
}

TEST_F(LinkTest, HCommandIsSentThenSettingsResentAndNothingRemembered) {
  const CommandMemory before = link.memory();
  link.send_command("H0");
  EXPECT_EQ(device.take(), std::string("H0") + std::string(kBuiltInResend));
  EXPECT_EQ(link.memory().a, before.a);
  EXPECT_EQ(link.memory().c, before.c);
  EXPECT_EQ(link.memory().e, before.e);
}

TEST_F(LinkTest, StartUpTrafficWithBuiltInSettings) {
  link.send_command("H1");
  link.send_command("D5");
  EXPECT_EQ(device.take(), "H1A0B0D4F00113000G0I0D5");
  EXPECT_EQ(link.memory().d, "D5");
}

TEST_F(LinkTest, RememberedCommandReplacesSlotAndIsResent) {
  link.send_command("A1");
  EXPECT_EQ(link.memory().a, "A1");
  device.take();
  link.resend_settings();
  EXPECT_EQ(device.take(), "A1B0D4F00113000G0I0");
}

TEST_F(LinkTest, StoreToChannelSevenPieces) {
  link.send_command("C007");
  link.resend_settings();
  link.send_command("E1");
  EXPECT_EQ(device.take(), "C007A0B0D4F00113000G0I0E1");
  EXPECT_EQ(link.memory().c, "C007");
  EXPECT_EQ(link.memory().e, "E1");
}

TEST_F(LinkTest, SlotsKeepWholeCommandsLongerThanTheirWidth) {
  link.send_command("C12345");
  EXPECT_EQ(link.memory().c, "C12345");
  EXPECT_EQ(device.take(), "C12345");
}

TEST_F(LinkTest, OtherLettersAreSentUnremembered) {
  const CommandMemory before = link.memory();
  for (std::string_view command : {"J5", "x", "9", "Z123"}) {
    link.send_command(command);
    EXPECT_EQ(device.take(), command);
  }
  const CommandMemory& after = link.memory();
  EXPECT_EQ(
      std::tie(after.a, after.b, after.c, after.d, after.e, after.f, after.g, after.i),
      std::tie(before.a, before.b, before.c, before.d, before.e, before.f, before.g, before.i));
}

TEST_F(LinkTest, EmptyCommandAndEmptySlotsSendNothing) {
  link.send_command("");
  EXPECT_TRUE(device.writes.empty());
  link.memory().a.clear();
  link.memory().i.clear();
  link.resend_settings();
  EXPECT_EQ(device.take(), "B0D4F00113000G0");
  EXPECT_EQ(device.writes.size(), 4U);
}

TEST_F(LinkTest, LostLineShowsRedMessageKeepsMemoryAndReportsRestore) {
  surface.set_text_colour(14);
  device.next_status = SerialWriteStatus::lost;
  link.send_command("F01423050");
  EXPECT_EQ(link.memory().f, "F01423050");
  EXPECT_EQ(device.take(), "");
  EXPECT_EQ(message_line(surface), "Serial port failed: the receiver gets no commands.");
  // The caller's text colour is left as it was for whatever it draws next.
  EXPECT_EQ(surface.text_colour(), 14);

  device.next_status = SerialWriteStatus::restored;
  link.send_command("D2");
  EXPECT_EQ(device.take(), "D2");
  EXPECT_EQ(message_line(surface), "Serial port back: the receiver gets commands again.");
}

TEST_F(LinkTest, StalledLineSaysTheReceiverTakesNoCommandsAndKeepsMemory) {
  device.next_status = SerialWriteStatus::stalled;
  link.send_command("F01423050");
  EXPECT_EQ(link.memory().f, "F01423050");  // saved at EXIT all the same
  EXPECT_EQ(message_line(surface), "Serial line stalled: the receiver is not taking commands.");
}

TEST_F(LinkTest, LinkMessagesAreDrawnInRedAndTheLineBackInLightGreen) {
  // Failures in red (4); the line back is good news, in the light green (10) of "Saved".
  constexpr struct {
    SerialWriteStatus status;
    int colour;
  } kCases[] = {
      {SerialWriteStatus::lost, 4},
      {SerialWriteStatus::stalled, 4},
      {SerialWriteStatus::restored, 10},
  };
  for (const auto& c : kCases) {
    device.next_status = c.status;
    link.send_command("G1");
    // Some pixel of the message row's cells must carry the colour and none another colour.
    bool coloured = false;
    for (int y = (kMessageRow - 1) * 16; y < kMessageRow * 16; ++y) {
      for (int x = (kMessageColumn - 1) * 8; x < kTextColumns * 8; ++x) {
        const int colour = surface.pixel(x, y);
        ASSERT_TRUE(colour == 0 || colour == c.colour) << x << "," << y << " is " << colour;
        coloured = coloured || colour == c.colour;
      }
    }
    EXPECT_TRUE(coloured) << c.colour;
  }
}

// A line that is busy until told otherwise: commands wait in the link meanwhile.
class BusySerial : public testing::RecordingSerial {
 public:
  SerialLineState line_state(bool) override {
    SerialLineState state;
    state.free = !busy;
    return state;
  }
  bool busy = false;
};

// While the line is busy a lone frequency gives way to the next lone one, which joins the end;
// the frequencies of a re-send and of a store, and every other command, keep their places.
// Serving the free line, or draining it at EXIT, sends what waits in that order.
TEST(LinkQueue, WaitingLoneFrequenciesGiveWayAndEverythingElseKeepsItsPlace) {
  for (const bool drain : {false, true}) {
    BusySerial device;
    Surface surface;
    MessageLine messages{surface};
    Link link{device, messages};
    link.send_command("F00100000");  // the line is free: it goes at once
    EXPECT_EQ(device.take(), "F00100000");
    EXPECT_FALSE(link.line_wake());
    device.busy = true;
    link.send_command("F00200000");
    link.send_command("D2");
    link.send_command("F00300000");
    link.send_command("H0");  // with the re-send of F00300000
    link.send_command("F00400000");
    link.send_command("C007");  // a store, with F00400000
    link.resend_settings();
    link.send_command("E1");
    link.send_command("F00500000");
    EXPECT_EQ(link.waiting(), 17u);
    EXPECT_TRUE(link.line_wake());
    link.serve_line();
    EXPECT_EQ(device.take(), "");
    if (drain) {
      link.drain_line();
    } else {
      device.busy = false;
      link.serve_line();
    }
    EXPECT_EQ(device.take(), "D2H0A0B0D2F00300000G0I0C007A0B0D2F00400000G0I0E1F00500000");
    EXPECT_EQ(link.waiting(), 0u);
    EXPECT_FALSE(link.line_wake());
    EXPECT_EQ(link.memory().f, "F00500000");
  }
}

}  // namespace
}  // namespace meridan
