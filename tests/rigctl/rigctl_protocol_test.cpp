// Replies of the rigctld line protocol, in the forms the real daemon gives them.
#include "rigctl/rigctl_protocol.h"

#include <string>

#include "fake_rig.h"
#include "gtest/gtest.h"

namespace meridan {
namespace {

// Passes command lines straight to answer_rigctl_line, without a socket, and compares the reply
// text byte for byte. Tables hold a line with its expected reply, and the loops give each row a
// fresh FakeRig so that no setting carries over. What the fake recorded then shows which settings
// reached the receiver, with what value and in what order. The reply's close flag, which ends the
// connection, is expected from quit and from none of the lines in the first table.
struct Case {
  // Given without its newline; leading blanks and a trailing carriage return are ignored, so "
  // f\r" answers like "f".
  const char* line;
  // A plain read gives bare values. A leading + adds the command name, labels and a closing RPRT
  // line, while ; | or , does the same with that character between the parts. \chk_vfo is an
  // exception: its + form has a label but no RPRT line. RPRT -1 answers bad arguments of a known
  // command, and RPRT -11 a command, level or setting that is not available.
  const char* reply;
};

// Against a receiver on 9650 kHz in AM.
constexpr Case kCases[] = {
    {"f", "9650000\n"},
    {"\\get_freq", "9650000\n"},
    {"  f\r", "9650000\n"},
    {"+f", "get_freq:\nFrequency: 9650000\nRPRT 0\n"},
    {"+\\get_freq", "get_freq:\nFrequency: 9650000\nRPRT 0\n"},
    {";f", "get_freq:;Frequency: 9650000;RPRT 0\n"},
    {"|f", "get_freq:|Frequency: 9650000|RPRT 0\n"},
    {",f", "get_freq:,Frequency: 9650000,RPRT 0\n"},
    {"m", "AM\n0\n"},
    {"+m", "get_mode:\nMode: AM\nPassband: 0\nRPRT 0\n"},
    {";\\get_mode", "get_mode:;Mode: AM;Passband: 0;RPRT 0\n"},
    {"v", "VFOA\n"},
    {"+v", "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
    {"V VFOA", "RPRT 0\n"},
    {"+V VFOA", "set_vfo: VFOA\nRPRT 0\n"},
    {"V VFOB", "RPRT -1\n"},
    {"V", "RPRT -1\n"},
    {"t", "0\n"},
    {"+t", "get_ptt:\nPTT: 0\nRPRT 0\n"},
    {"\\chk_vfo", "0\n"},
    {"+\\chk_vfo", "ChkVFO: 0\n"},
    {"\\get_powerstat", "1\n"},
    {"+\\get_powerstat", "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
    {"\\get_lock_mode", "0\n"},
    {"M ?", "AM CW USB LSB RTTY FM FAX \nRPRT 0\n"},
    {"M PKTUSX 0", "RPRT -1\n"},
    {"M usb 0", "RPRT -1\n"},
    {"M USB x", "RPRT -1\n"},
    {"M", "RPRT -1\n"},
    {"F", "RPRT -1\n"},
    {"F abc", "RPRT -1\n"},
    {"F nan", "RPRT -1\n"},
    {"s", "0\nVFOA\n"},
    {"\\get_split_vfo", "0\nVFOA\n"},
    {"+s", "get_split_vfo:\nSplit: 0\nTX VFO: VFOA\nRPRT 0\n"},
    {"S 0 VFOA", "RPRT 0\n"},
    {"S 1 VFOB", "RPRT -11\n"},
    {"T 0", "RPRT 0\n"},
    {"\\set_ptt 0", "RPRT 0\n"},
    {"T 1", "RPRT -11\n"},
    {"\\get_rit", "0\n"},
    {"j", "0\n"},
    {"z", "0\n"},
    {"\\get_vfo_info VFOA", "9650000\nAM\n0\n0\n0\n"},
    {"+\\get_vfo_info VFOA",
     "get_vfo_info: VFOA\nFreq: 9650000\nMode: AM\nWidth: 0\nSplit: 0\nSatMode: 0\nRPRT 0\n"},
    {"l ?", "ATT AGC STRENGTH \n"},
    {"l STRENGTH", "RPRT -11\n"},
    {"L ?", "ATT AGC \nRPRT 0\n"},
    {"u ?", "\n"},
    {"l AF", "RPRT -11\n"},
    {"\\set_level AF 1", "RPRT -11\n"},
    {"\\get_freqx", "RPRT -11\n"},
    {"xyz", "RPRT -11\n"},
    {"+Z", "RPRT -11\n"},
    {"", ""},
    {"   ", ""},
};

TEST(RigctlProtocol, AnswersAsTheDaemonDoes) {
  for (const Case& c : kCases) {
    FakeRig rig;
    RigctlReply reply = answer_rigctl_line(c.line, rig);
    EXPECT_EQ(reply.text, c.reply) << "line: " << c.line;
    EXPECT_FALSE(reply.close) << "line: " << c.line;
    // The table holds reads, refusals and settings that change nothing, so no frequency or mode
    // may reach the receiver. "M USB x", for example, must fail on its passband before set_mode is
    // called.
    EXPECT_TRUE(rig.set_calls.empty() && rig.mode_calls.empty()) << "line: " << c.line;
  }
}

// Kept apart from Case because each of these lines must reach the receiver exactly once, even when
// it is then refused.
struct SetCase {
  const char* line;
  const char* reply;
  long long hz_sent;  // what reached the receiver, -1 for nothing
};

// Rounding comes before the receiver's range check, so 89995 becomes 90000 and is accepted. Halves
// go away from zero: 7100005 becomes 7100010 and -5 becomes -10. A huge value such as 1e300
// arrives as 1000000000000000, which fits the integer type and is refused by the range.
constexpr SetCase kFrequencySets[] = {
    {"F 7100000", "RPRT 0\n", 7100000},
    {"F 7100000.000000", "RPRT 0\n", 7100000},
    {"\\set_freq 7100000", "RPRT 0\n", 7100000},
    {"+F 7100000", "set_freq: 7100000\nRPRT 0\n", 7100000},
    {";F 7100000", "set_freq: 7100000;RPRT 0\n", 7100000},
    {"F7100000", "RPRT 0\n", 7100000},
    {"F 7.1e6", "RPRT 0\n", 7100000},
    // Rounded to the receiver's 10 Hz unit.
    {"F 7100004", "RPRT 0\n", 7100000},
    {"F 7100005", "RPRT 0\n", 7100010},
    {"F 89995", "RPRT 0\n", 90000},
    // Refused by the receiver's range: an error, nothing changed.
    {"F 50000", "RPRT -1\n", 50000},
    {"+F 50000", "set_freq: 50000\nRPRT -1\n", 50000},
    {"F 34000000", "RPRT -1\n", 34000000},
    {"F -5", "RPRT -1\n", -10},
    {"F 1e300", "RPRT -1\n", 1000000000000000},
};

TEST(RigctlProtocol, FrequencySettingsGoToTheReceiverRounded) {
  for (const SetCase& c : kFrequencySets) {
    FakeRig rig;
    RigctlReply reply = answer_rigctl_line(c.line, rig);
    EXPECT_EQ(reply.text, c.reply) << "line: " << c.line;
    // The fake records a value before it checks the range, so refused frequencies are counted too.
    // The size must be right before the first element is read.
    ASSERT_EQ(rig.set_calls.size(), 1u) << "line: " << c.line;
    EXPECT_EQ(rig.set_calls[0], c.hz_sent) << "line: " << c.line;
  }
}

TEST(RigctlProtocol, ModeSettingsPressTheModeButton) {
  constexpr struct {
    const char* line;
    const char* reply;
    // The receiver's own mode number, from 1 for RTTY to 7 for FAX.
    int button;
    // The reply to a following m. It names the button's mode, so PKTUSB comes back as USB, and the
    // passband stays the fake's 0 even after "M CW 500".
    const char* read_back;
  } kModes[] = {
      {"M RTTY 0", "RPRT 0\n", 1, "RTTY\n0\n"},
      {"M CW 500", "RPRT 0\n", 2, "CW\n0\n"},
      {"M USB 0", "RPRT 0\n", 3, "USB\n0\n"},
      {"M LSB -1", "RPRT 0\n", 4, "LSB\n0\n"},
      {"M AM", "RPRT 0\n", 5, "AM\n0\n"},
      {"\\set_mode FM 0", "RPRT 0\n", 6, "FM\n0\n"},
      {"+M FAX 0", "set_mode: FAX 0\nRPRT 0\n", 7, "FAX\n0\n"},
      // Data and reverse modes are the buttons that give them.
      {"M PKTUSB -1", "RPRT 0\n", 3, "USB\n0\n"},
      {"M PKTLSB 0", "RPRT 0\n", 4, "LSB\n0\n"},
      {"M PKTFM 0", "RPRT 0\n", 6, "FM\n0\n"},
      {"M CWR 0", "RPRT 0\n", 2, "CW\n0\n"},
      {"M RTTYR 0", "RPRT 0\n", 1, "RTTY\n0\n"},
      // Every mode name a rig may report is taken as it is read from a rig.
      {"M SAM 0", "RPRT 0\n", 5, "AM\n0\n"},
      {"M AMS 0", "RPRT 0\n", 5, "AM\n0\n"},
      {"M WFM 0", "RPRT 0\n", 6, "FM\n0\n"},
      {"M CWU 0", "RPRT 0\n", 2, "CW\n0\n"},
  };
  for (const auto& c : kModes) {
    FakeRig rig;
    EXPECT_EQ(answer_rigctl_line(c.line, rig).text, c.reply) << "line: " << c.line;
    // Comparing the whole vector also proves that the button was pressed only once.
    EXPECT_EQ(rig.mode_calls, std::vector<int>{c.button}) << "line: " << c.line;
    // Uses the same rig as the setting, so the reply comes from the state the setting left.
    EXPECT_EQ(answer_rigctl_line("m", rig).text, c.read_back) << "line: " << c.line;
  }
  FakeRig rig;
  // With no button selected the mode reads as None, and the passband line still follows, so a
  // client always gets two lines.
  rig.selected = 0;
  EXPECT_EQ(answer_rigctl_line("m", rig).text, "None\n0\n");
}

// The AGC and Atten switches as the protocol's AGC and ATT levels; the passband as the rig
// reported it.
TEST(RigctlProtocol, LevelsAreTheSwitchesAndThePassbandIsTheRigs) {
  // The AGC level differs from the switch number in one place: Slow is switch 1 but level 3, while
  // Off and Fast are 0 and 2 on both sides. The attenuator has a single step, so 10 turns it on, 0
  // turns it off and 20 is refused.
  constexpr struct {
    const char* line;
    const char* reply;
    int agc;  // the switch afterwards: 0 Off, 1 Slow, 2 Fast
    bool attenuator;
  } kLevels[] = {
      {"l AGC", "3\n", 1, false},
      {"+l AGC", "get_level: AGC\n3\nRPRT 0\n", 1, false},
      {"l ATT", "0\n", 1, false},
      {"L AGC 2", "RPRT 0\n", 2, false},
      {"\\set_level AGC 0", "RPRT 0\n", 0, false},
      {"L AGC 3", "RPRT 0\n", 1, false},
      {"L AGC 5", "RPRT -1\n", 1, false},
      {"L AGC x", "RPRT -1\n", 1, false},
      {"L ATT 10", "RPRT 0\n", 1, true},
      {"L ATT 20", "RPRT -1\n", 1, false},
      {"L ATT 0", "RPRT 0\n", 1, false},
      {"L AF 1", "RPRT -11\n", 1, false},
  };
  for (const auto& c : kLevels) {
    FakeRig rig;
    EXPECT_EQ(answer_rigctl_line(c.line, rig).text, c.reply) << "line: " << c.line;
    // Both switches are checked on every row, so a refused or unrelated command must leave them at
    // the starting values, Slow and off.
    EXPECT_EQ(rig.agc_state, c.agc) << "line: " << c.line;
    EXPECT_EQ(rig.attenuator, c.attenuator) << "line: " << c.line;
  }
  FakeRig rig;
  // Set on the fake directly, so the replies below can only come from the receiver's state and not
  // from an earlier command.
  rig.attenuator = true;
  rig.passband = 2400;
  EXPECT_EQ(answer_rigctl_line("l ATT", rig).text, "10\n");
  EXPECT_EQ(answer_rigctl_line("fmv", rig).text, "9650000\nAM\n2400\nVFOA\n");
  EXPECT_EQ(answer_rigctl_line("+m", rig).text, "get_mode:\nMode: AM\nPassband: 2400\nRPRT 0\n");
  EXPECT_EQ(answer_rigctl_line("\\get_vfo_info VFOA", rig).text, "9650000\nAM\n2400\n0\n0\n");
  // The strength the receiver last reported, read only.
  rig.strength = -17;
  EXPECT_EQ(answer_rigctl_line("l STRENGTH", rig).text, "-17\n");
  EXPECT_EQ(answer_rigctl_line("+l STRENGTH", rig).text, "get_level: STRENGTH\n-17\nRPRT 0\n");
  // STRENGTH can be read but not set, and the refusal is the one an unknown level gets.
  EXPECT_EQ(answer_rigctl_line("L STRENGTH 3", rig).text, "RPRT -11\n");
  const std::string& state = rigctl_dump_state();
  // In Hamlib's level bits 0x2 is ATT, 0x20000 is AGC and 0x40000000 is STRENGTH. The first mask
  // lists the levels that can be read and the second those that can be set, so they differ by
  // STRENGTH alone, as the replies to "l ?" and "L ?" do. The neighbouring lines are part of the
  // match because clients read this answer by position.
  EXPECT_NE(state.find("\n\n10\n0x0\n0x0\n0x40020002\n0x20002\n0x0\n0x0\nvfo_ops"),
            std::string::npos)
      << state;
}

TEST(RigctlProtocol, RefusedModeIsAnError) {
  // FakeRig accepts modes 1 to 7, so it would not refuse a valid mode name; this receiver refuses
  // every setting. It overrides four methods only, which compiles as long as the rest of
  // RigControl has default bodies.
  struct Refuse final : RigControl {
    long long frequency_hz() const override { return 0; }
    bool set_frequency_hz(long long) override { return false; }
    int mode() const override { return 0; }
    bool set_mode(int) override { return false; }
  } refuse;
  EXPECT_EQ(answer_rigctl_line("M USB 0", refuse).text, "RPRT -1\n");
  EXPECT_EQ(answer_rigctl_line("+M USB 0", refuse).text, "set_mode: USB 0\nRPRT -1\n");
}

// Lines that hold several commands, answered one by one in order as rigctld 4.5.4 answers
// them (its replies for these lines were recorded against its own dummy rig), each setting
// carried out before the next command is read.
TEST(RigctlProtocol, EveryCommandOfALineIsAnsweredInOrder) {
  // The + prefix covers one command, so "+f m" gives a labelled frequency and then a plain mode.
  // Arguments are consumed before the next command is looked for: in "M PKTUSB -1 m" the -1 is the
  // passband. A refused setting does not end the line, as "F 50000 f" shows, but quit does.
  constexpr struct {
    const char* line;
    const char* reply;
    const char* calls;  // the settings in the order they reached the receiver
  } kBatches[] = {
      {"fmv", "9650000\nAM\n0\nVFOA\n", ""},
      {"f m v", "9650000\nAM\n0\nVFOA\n", ""},
      {"+f +m +v",
       "get_freq:\nFrequency: 9650000\nRPRT 0\nget_mode:\nMode: AM\nPassband: 0\nRPRT 0\n"
       "get_vfo:\nVFO: VFOA\nRPRT 0\n",
       ""},
      {"+f m", "get_freq:\nFrequency: 9650000\nRPRT 0\nAM\n0\n", ""},
      {"f\\get_mode", "9650000\nAM\n0\n", ""},
      {"+\\set_freq 7100000 +\\set_mode AM 0",
       "set_freq: 7100000\nRPRT 0\nset_mode: AM 0\nRPRT 0\n", "F7100000 M5"},
      {"F 7000000 M USB 0 f m", "RPRT 0\nRPRT 0\n7000000\nUSB\n0\n", "F7000000 M3"},
      {"F 7100000 F 7200000 F 7300000", "RPRT 0\nRPRT 0\nRPRT 0\n", "F7100000 F7200000 F7300000"},
      {"F 50000 f", "RPRT -1\n9650000\n", "F50000"},
      {"M PKTUSB -1 m", "RPRT 0\nUSB\n0\n", "M3"},
      // An unknown command ends the line: where its arguments would end is unknown.
      {"f X m", "9650000\nRPRT -11\n", ""},
      {"f q m", "9650000\nRPRT 0\n", ""},
  };
  for (const auto& c : kBatches) {
    FakeRig rig;
    std::string calls;
    // The fake calls this before its own checks, so the refused 50000 is listed too. Calls are
    // joined by blanks, giving for example "F7000000 M3".
    rig.on_call = [&](const std::string& call) { calls += (calls.empty() ? "" : " ") + call; };
    RigctlReply reply = answer_rigctl_line(c.line, rig);
    EXPECT_EQ(reply.text, c.reply) << "line: " << c.line;
    EXPECT_EQ(calls, c.calls) << "line: " << c.line;
  }
}

TEST(RigctlProtocol, QuitAnswersAndCloses) {
  for (const char* line : {"q", "Q", "+q"}) {
    FakeRig rig;
    RigctlReply reply = answer_rigctl_line(line, rig);
    // Quit has no labelled form, so +q gets the same bare reply.
    EXPECT_EQ(reply.text, "RPRT 0\n") << line;
    EXPECT_TRUE(reply.close) << line;
  }
}

TEST(RigctlProtocol, DumpStateIsTheFixedCapabilityAnswer) {
  FakeRig rig;
  const std::string& dump = rigctl_dump_state();
  EXPECT_EQ(answer_rigctl_line("\\dump_state", rig).text, dump);
  // The plain answer ends with its own done line; the RPRT line is added in the labelled form
  // alone.
  EXPECT_EQ(answer_rigctl_line("+\\dump_state", rig).text, "dump_state:\n" + dump + "RPRT 0\n");
  // Holds only when done is the very end of the text: the last match must start 5 characters
  // before it.
  EXPECT_EQ(dump.rfind("done\n"), dump.size() - 5);
  // The announced limits are the ones FakeRig enforces, 90000 to 33999000 Hz.
  EXPECT_NE(dump.find("90000.000000 33999000.000000 0x803f"), std::string::npos);
}

}  // namespace
}  // namespace meridan
