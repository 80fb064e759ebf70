// The panel's commands as rig operations, the queue in which the newest setting wins, and the
// capabilities read from a network rig's \dump_state.
#include "rig/rig_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig/net_rig_driver.h"

namespace meridan {
namespace {

std::string text(const RigOp& op) {
  switch (op.kind) {
    case RigOpKind::frequency:
      return "freq " + std::to_string(op.hz);
    case RigOpKind::mode:
      return "mode " + std::string(kReceiverModes[static_cast<std::size_t>(op.mode)].name) + " " +
             std::to_string(static_cast<int>(op.passband));
    case RigOpKind::agc:
      return "agc " + std::to_string(static_cast<int>(op.agc));
    case RigOpKind::attenuator:
      return std::string("att ") + (op.attenuator_on ? "on" : "off");
    case RigOpKind::store:
      return "store " + std::to_string(op.channel);
    case RigOpKind::recall:
      return "recall " + std::to_string(op.channel);
  }
  return "?";
}

std::vector<std::string> translate(const std::vector<std::string>& commands, bool commit = true) {
  CommandTranslator translator;
  std::vector<RigOp> ops;
  for (const std::string& c : commands) translator.take(c, ops);
  if (commit) translator.commit(ops);
  std::vector<std::string> out;
  for (const RigOp& op : ops) out.push_back(text(op));
  return out;
}

using Strings = std::vector<std::string>;

TEST(CommandTranslator, MapsEveryPanelCommand) {
  struct Case {
    Strings commands;
    Strings ops;
  };
  const Case cases[] = {
      {{"F00710000"}, {"freq 7100000"}},
      {{"F01423050"}, {"freq 14230500"}},
      // The mode keeps the passband chosen last, and a bandwidth press re-sends the mode.
      {{"D2", "B2"}, {"mode USB 1", "mode USB 2"}},
      {{"B0", "D6"}, {"mode AM 0", "mode FAX 0"}},
      {{"B3", "D0"}, {"mode AM 3", "mode RTTY 3"}},
      // AGC Off, Slow, Fast are G2, G0, G1.
      {{"G2", "G0", "G1"}, {"agc 0", "agc 3", "agc 2"}},
      {{"A0", "A1"}, {"att off", "att on"}},
      // H and I have no rig equivalent; malformed commands give nothing.
      {{"H1", "H0", "I0", "I5", "D7", "B4", "G3", "A2", "F", "Fx1", "Z9", ""}, {}},
      // A channel command alone is a recall, at the end of the pass.
      {{"C012"}, {"recall 12"}},
      // The store sequence: C, the re-sent settings, E1.
      {{"C007", "A0", "B0", "D4", "F00113000", "G0", "I0", "E1"},
       {"att off", "mode AM 0", "mode AM 0", "freq 1130000", "agc 3", "store 7"}},
      // A second channel command recalls the first; a press after a recall stays behind it.
      {{"C003", "C004"}, {"recall 3", "recall 4"}},
      {{"C003", "H1", "A1"}, {"recall 3", "att on"}},
      // E1 with no channel before it stores nothing.
      {{"E1"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(translate(c.commands), c.ops) << c.commands.size() << " commands";
  }
  EXPECT_EQ(translate({"C012"}, false), Strings{}) << "a recall waits for the end of the pass";
}

Strings queued(const Strings& commands) {
  CommandTranslator translator;
  WantedQueue queue;
  for (const std::string& c : commands) {
    std::vector<RigOp> ops;
    translator.take(c, ops);
    for (const RigOp& op : ops) queue.push(op);
  }
  std::vector<RigOp> ops;
  translator.commit(ops);
  for (const RigOp& op : ops) queue.push(op);
  Strings out;
  while (auto op = queue.pop()) out.push_back(text(*op));
  return out;
}

TEST(WantedQueue, NewestSettingOfAKindWinsWhileKindsKeepTheirOrder) {
  // A drag: only the newest frequency waits.
  EXPECT_EQ(queued({"F00710000", "F00710010", "F00710020"}), Strings{"freq 7100200"});
  // Mode, then frequency, then a newer mode: the newer mode goes behind the frequency.
  EXPECT_EQ(queued({"D2", "F00710000", "D3"}), (Strings{"freq 7100000", "mode LSB 1"}));
  // Nothing moves across a store: the settings stored stay in front of it, later ones behind.
  EXPECT_EQ(queued({"F00710000", "C005", "F00720000", "E1", "F00730000", "F00740000"}),
            (Strings{"freq 7200000", "store 5", "freq 7400000"}));
  EXPECT_EQ(queued({"C005", "F00720000", "F00730000"}), (Strings{"freq 7300000", "recall 5"}));
}

// The dummy rig's \dump_state as rigctld 4.5.4 sends it.
constexpr std::string_view kDummyDumpState =
    "1\n1\n0\n150000.000000 1500000000.000000 0x1ff -1 -1 0x77e00007 0xf\n0 0 0 0 0 0 0\n"
    "150000.000000 1500000000.000000 0x1ff 5000 100000 0x77e00007 0xf\n0 0 0 0 0 0 0\n"
    "0x1ff 1\n0x1ff 0\n0 0\n0xc 2400\n0xc 1800\n0xc 3000\n0xc 0\n0x2 500\n0x2 2400\n0x2 50\n"
    "0x2 0\n0x10 300\n0x10 2400\n0x10 50\n0x10 0\n0x1 8000\n0x1 2400\n0x1 10000\n0x20 15000\n"
    "0x20 8000\n0x40 230000\n0 0\n9990\n9990\n10000\n0\n10 \n10 20 30 \n0xffffffffffffffff\n"
    "0xffffffffffffffff\n0xfffffffff7ffffff\n0xffffff7083ffffff\n0xffffffffffffffff\n"
    "0xffffffffffffffbf\n";

TEST(DumpState, GivesModesPassbandsAndLevels) {
  const RigFeatures f = parse_dump_state(kDummyDumpState);
  // RTTY CW USB LSB AM FM are in the receive range's modes, FAX is not.
  EXPECT_EQ(f.modes, (std::array<bool, 7>{true, true, true, true, true, true, false}));
  using Widths = std::array<long, 3>;                         // wide, normal, narrow
  EXPECT_EQ(f.passband_hz[2], (Widths{3000, 2400, 1800}));    // USB
  EXPECT_EQ(f.passband_hz[1], (Widths{2400, 500, 50}));       // CW
  EXPECT_EQ(f.passband_hz[4], (Widths{10000, 8000, 2400}));   // AM
  EXPECT_EQ(f.passband_hz[5], (Widths{15000, 15000, 8000}));  // FM: no wider one
  EXPECT_TRUE(f.agc);
  EXPECT_TRUE(f.attenuator);
  EXPECT_EQ(f.attenuator_db, 10);
  EXPECT_FALSE(f.memory);
}

TEST(DumpState, ShortOrStrangeRepliesKeepTheDefaults) {
  for (std::string_view reply : {"", "0\n", "garbage\nmore\nlines\n", "RPRT -11\n"}) {
    const RigFeatures f = parse_dump_state(reply);
    EXPECT_TRUE(f.modes[6]) << reply;
    EXPECT_TRUE(f.agc) << reply;
    EXPECT_EQ(f.passband_hz[2][1], 0) << reply;
  }
  // No settable levels: neither AGC nor attenuator.
  const std::string none =
      "0\n2\n2\n0 30000000000 0x2f -1 -1 0x1 0x0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0x2f 1\n0 0\n"
      "0x2f 10000\n0 0\n0\n0\n0\n0\n\n\n0\n0\n0\n0\n0\n0\n";
  // No attenuator step, and a level line that is no number: no attenuator to switch on.
  std::string stepless(kDummyDumpState);
  stepless.replace(stepless.find("10 20 30 "), 9, "0 ");
  stepless.replace(stepless.find("0xffffff7083ffffff"), 18, "levels?");
  EXPECT_FALSE(parse_dump_state(stepless).attenuator);
  stepless.replace(stepless.find("\n0 \n"), 4, "\n99999999999 \n");
  EXPECT_FALSE(parse_dump_state(stepless).attenuator);
  const RigFeatures f = parse_dump_state(none);
  EXPECT_FALSE(f.agc);
  EXPECT_FALSE(f.attenuator);
  EXPECT_FALSE(f.modes[0]);  // no RTTY
  EXPECT_TRUE(f.modes[4]);   // AM
  EXPECT_EQ(f.passband_hz[4][1], 10000);
}

// A set command's reply and an `f` reply as the network rig reads them: what is no reply of the
// protocol is unreadable, not a refusal or a missing feature.
TEST(NetRigReplies, SetAndFrequencyRepliesAreReadOrFoundUnreadable) {
  const std::pair<const char*, RigResult> sets[] = {
      {"RPRT 0", RigResult::ok},
      {"RPRT -11", RigResult::unsupported},
      {"RPRT -4", RigResult::unsupported},
      {"RPRT -1", RigResult::refused},
      {"RPRT -9223372036854775808", RigResult::refused},
      {"RPRT x", RigResult::unreadable},
      {"USB", RigResult::unreadable},
      {"", RigResult::unreadable},
  };
  for (const auto& [line, result] : sets) EXPECT_EQ(parse_set_reply(line), result) << line;
  EXPECT_EQ(parse_frequency_reply("7100000"), 7100000);
  EXPECT_EQ(parse_frequency_reply("7100000.000000"), 7100000);
  EXPECT_EQ(parse_frequency_reply("-500000"), -500000);
  for (const char* line : {"", "garbage", "1e9", "99999999999999999999", ".5"}) {
    EXPECT_FALSE(parse_frequency_reply(line)) << line;
  }
  // l STRENGTH: rigctld's whole dB, gqrx's dBFS with a tenth.
  EXPECT_EQ(parse_strength_reply("-30"), -30.0);
  EXPECT_EQ(parse_strength_reply("-9.9"), -9.9);
  EXPECT_EQ(parse_strength_reply("12\r"), 12.0);
  for (const char* line : {"", "garbage", "-9.9x", "nan", "inf", "RPRT -11"}) {
    EXPECT_FALSE(parse_strength_reply(line)) << line;
  }
}

}  // namespace
}  // namespace meridan
