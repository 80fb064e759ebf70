// The rig's thread against a driver in memory: the whole state at connection, the newest
// frequency winning on a slow rig, the store order, missing features said once, a rig that
// does not answer or is lost, and the receiver's own changes reported back.
#include "rig/rig_receiver.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <thread>

#include "fake_driver.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using testing::FakeDriver;
using testing::FakeRigState;

class RigReceiverTest : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    rig_.features.passband_hz[2] = {3000, 2400, 1800};
    rig_.features.passband_hz[4] = {10000, 8000, 2400};
  }

  void make(long aux = 0) {
    RigReceiverSettings settings;
    settings.aux_width_hz = aux;
    settings.read_interval = 20ms;
    settings.retry_interval = 20ms;
    receiver_ = std::make_unique<RigReceiver>(std::make_unique<FakeDriver>(rig_), settings);
  }
  void send(const Strings& commands) {
    for (const std::string& c : commands) receiver_->send(c);
    receiver_->commit();
  }
  void settle() { ASSERT_TRUE(receiver_->wait_idle(10s)); }
  // The calls since the last look.
  Strings calls() {
    Strings all = rig_.taken();
    Strings fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  // Reports until one of `kind` came, or 5 s: each wait is on the wake descriptor.
  std::vector<ReceiverReport> reports_until(ReceiverReport::Kind kind) {
    std::vector<ReceiverReport> all;
    const auto end = std::chrono::steady_clock::now() + 5s;
    for (;;) {
      for (ReceiverReport& r : receiver_->take_reports()) all.push_back(std::move(r));
      for (const ReceiverReport& r : all) {
        if (r.kind == kind) return all;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left <= 0ms) return all;
      pollfd wake{receiver_->wake_fd(), POLLIN, 0};
      ::poll(&wake, 1, static_cast<int>(left.count()));
    }
  }
  // The messages said so far: after settle() every one the sends caused is waiting.
  Strings said_now() { return messages(receiver_->take_reports()); }
  static Strings messages(const std::vector<ReceiverReport>& reports) {
    Strings out;
    for (const ReceiverReport& r : reports) {
      if (r.kind == ReceiverReport::Kind::message) out.push_back(r.text);
    }
    return out;
  }

  FakeRigState rig_;
  std::unique_ptr<RigReceiver> receiver_;
  std::size_t seen_ = 0;
};

// What start-up sends: H1 and the re-send, D5, then the first pass's commands.
const Strings kStartUp = {"H1", "A0",        "B0", "D4", "F00113000", "G0", "I0",
                          "D5", "F00113000", "G0", "A0", "H1",        "A0", "B0",
                          "D4", "F00113000", "G0", "I0", "D4",        "B1"};

TEST_F(RigReceiverTest, ConnectsAndSendsTheWholeStateOnce) {
  make();
  send(kStartUp);
  receiver_->start();
  settle();
  EXPECT_EQ(calls(), (Strings{"open", "ATT 0", "F 1130000", "AGC 3", "M 4 8000"}));
  const std::vector<ReceiverReport> reports = reports_until(ReceiverReport::Kind::message);
  EXPECT_EQ(messages(reports), Strings{"Receiver connected: Fake (model 9) on test."});
  // Good news, in the light green of "Saved".
  for (const ReceiverReport& r : reports) {
    if (r.kind == ReceiverReport::Kind::message) {
      EXPECT_EQ(r.tone, MessageTone::success);
    }
  }
  // The same state again costs no call.
  send({"F00113000", "G0", "A0", "H1", "A0", "B1", "D4", "I0"});
  settle();
  EXPECT_EQ(calls(), Strings{});
}

TEST_F(RigReceiverTest, ModeAndPassbandGoTogether) {
  make(5000);
  receiver_->start();
  send({"D2"});
  settle();
  send({"B0"});
  settle();
  send({"B2"});
  settle();
  send({"B3"});
  settle();
  send({"B1"});
  settle();
  EXPECT_EQ(calls(), (Strings{"open", "M 2 2400", "M 2 3000", "M 2 1800", "M 2 5000", "M 2 2400"}));
}

TEST_F(RigReceiverTest, OnASlowRigTheNewestFrequencyWins) {
  rig_.delay = 50ms;
  make();
  receiver_->start();
  settle();
  calls();
  // A 100-column drag, one command per pass, each pass far shorter than one rig reply.
  long long last = 0;
  for (int column = 0; column < 100; ++column) {
    last = 7000000 + column * 1000;
    char command[16];
    std::snprintf(command, sizeof command, "F%08lld", last / 10);
    send({command});
    std::this_thread::sleep_for(1ms);
  }
  settle();
  const Strings sent = calls();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "F " + std::to_string(last));
  // One command is taken per reply time: a few, not a hundred.
  EXPECT_LE(sent.size(), 10u) << sent.size() << " commands";
}

TEST_F(RigReceiverTest, StoreAndRecallThroughTheChannelFile) {
  make();
  receiver_->start();
  send({"D2", "B1", "G1", "A1", "F00710000"});
  send({"C007", "A1", "B1", "D2", "F00710000", "G1", "I0", "E1"});
  settle();
  EXPECT_EQ(testing::read_file("MERIDAN.CHN"), "007 F00710000 D2 B1 G1 A1\n");
  send({"D4", "F00900000", "G2", "A0"});
  settle();
  calls();
  send({"C007"});
  settle();
  EXPECT_EQ(calls(), (Strings{"F 7100000", "M 2 2400", "AGC 2", "ATT 10"}));
  // The pass learns what the rig is on now.
  bool frequency = false;
  for (const ReceiverReport& r : reports_until(ReceiverReport::Kind::frequency)) {
    if (r.kind == ReceiverReport::Kind::frequency) frequency = r.hz == 7100000;
  }
  EXPECT_TRUE(frequency);
  send({"C008"});
  settle();
  EXPECT_EQ(calls(), Strings{});
  const Strings said = messages(reports_until(ReceiverReport::Kind::message));
  EXPECT_NE(std::find(said.begin(), said.end(), "Memory channel 8 is empty."), said.end());
}

TEST_F(RigReceiverTest, ARigWithMemoryStoresItself) {
  rig_.features.memory = true;
  make();
  receiver_->start();
  send({"C012", "A0", "B1", "D4", "F00113000", "G0", "I0", "E1"});
  send({"C013"});
  settle();
  EXPECT_EQ(calls(),
            (Strings{"open", "ATT 0", "M 4 8000", "F 1130000", "AGC 3", "STORE 12", "RECALL 13"}));
  EXPECT_FALSE(std::filesystem::exists("MERIDAN.CHN"));
}

TEST_F(RigReceiverTest, MissingFeaturesAreSaidOnceAndNotTried) {
  rig_.features.modes[6] = false;
  rig_.features.agc = false;
  rig_.features.attenuator = false;
  make();
  receiver_->start();
  send({"D6", "G1", "A1"});
  settle();
  send({"D4"});
  settle();
  send({"D6", "G0", "A0"});
  settle();
  EXPECT_EQ(calls(), (Strings{"open", "M 4 8000"}));
  EXPECT_EQ(
      said_now(),
      (Strings{"Receiver connected: Fake (model 9) on test.", "This receiver has no FAX mode.",
               "This receiver has no AGC control.", "This receiver has no attenuator."}));
}

TEST_F(RigReceiverTest, ARigThatDoesNotAnswerIsTriedUntilItDoes) {
  rig_.failed_opens = 3;
  make();
  send(kStartUp);
  receiver_->start();
  const Strings said = messages(reports_until(ReceiverReport::Kind::message));
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Receiver not connected: Fake (model 9) on test (no answer).");
  // Meanwhile the pass goes on wanting things; the newest is what the rig gets.
  send({"F00710000"});
  settle();  // through the failed opens to the connection
  EXPECT_EQ(calls(), (Strings{"open failed", "open failed", "open failed", "open", "ATT 0", "AGC 3",
                              "M 4 8000", "F 7100000"}));
  Strings all = said;
  for (const std::string& m : said_now()) all.push_back(m);
  EXPECT_EQ(all, (Strings{"Receiver not connected: Fake (model 9) on test (no answer).",
                          "Receiver connected: Fake (model 9) on test."}));
}

TEST_F(RigReceiverTest, ARigLostInADragIsConnectedAgainAndGetsTheState) {
  make();
  send(kStartUp);
  receiver_->start();
  settle();
  calls();
  rig_.lose_next = true;
  send({"F00710000"});
  send({"F00710100"});
  settle();  // through the loss to the new connection
  const Strings sent = calls();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent.front().rfind("lost: F ", 0), 0u) << sent.front();
  // Connected again, the rig gets every setting, the newest frequency among them.
  Strings after(std::find(sent.begin(), sent.end(), "open"), sent.end());
  ASSERT_FALSE(after.empty());
  std::string last_frequency;
  for (const std::string& c : after) {
    if (c.rfind("F ", 0) == 0) last_frequency = c;
  }
  EXPECT_EQ(last_frequency, "F 7101000");
  std::sort(after.begin(), after.end());
  after.erase(std::unique(after.begin(), after.end()), after.end());
  after.erase(std::remove_if(after.begin(), after.end(),
                             [](const std::string& c) { return c.rfind("F ", 0) == 0; }),
              after.end());
  EXPECT_EQ(after, (Strings{"AGC 3", "ATT 0", "M 4 8000", "open"}));
  const Strings said = said_now();
  EXPECT_NE(std::find(said.begin(), said.end(),
                      "Receiver lost: Fake (model 9) on test. Trying again every second."),
            said.end());
}

TEST_F(RigReceiverTest, TheReceiversOwnChangesAreReported) {
  make();
  send(kStartUp);
  receiver_->start();
  settle();
  receiver_->take_reports();
  rig_.knob(9410000, 2);
  std::vector<ReceiverReport> seen = reports_until(ReceiverReport::Kind::mode);
  long long hz = 0;
  int mode = 0;
  for (const ReceiverReport& r : seen) {
    if (r.kind == ReceiverReport::Kind::frequency) hz = r.hz;
    if (r.kind == ReceiverReport::Kind::mode) mode = r.mode;
  }
  EXPECT_EQ(hz, 9410000);
  EXPECT_EQ(mode, 3);  // USB, the third button
  // The rig is not tuned back, and a bandwidth press goes with the mode the rig is in.
  calls();
  send({"B0"});
  settle();
  EXPECT_EQ(calls(), Strings{"M 2 3000"});
}

TEST_F(RigReceiverTest, AReadingNotYetTakenGivesWayToANewerWish) {
  make();
  send(kStartUp);
  receiver_->start();
  settle();
  receiver_->take_reports();
  rig_.knob(9410000, 2);
  // Wait until the reading is waiting for the pass (the wake descriptor says so), without
  // taking it.
  pollfd wake{receiver_->wake_fd(), POLLIN, 0};
  // The frequency's and the mode's reports of one reading are handed over together.
  ASSERT_EQ(::poll(&wake, 1, 5000), 1);
  // The pass tunes (a client of the network port, say) before it has taken that reading.
  send({"F00710000"});
  settle();
  bool mode_reported = false;
  for (const ReceiverReport& r : receiver_->take_reports()) {
    EXPECT_NE(r.kind, ReceiverReport::Kind::frequency) << "a reading older than the wish";
    if (r.kind == ReceiverReport::Kind::mode) mode_reported = true;
  }
  EXPECT_TRUE(mode_reported) << "a reading of another kind stays";
}

// A read-back on the line while the pass sends a frequency is older than that wish: what it
// read (another hand's knob turn just before) is not reported, and the rig gets the wish.
TEST_F(RigReceiverTest, AReadingThatCrossedOurSendIsNotReported) {
  make();
  send(kStartUp);
  receiver_->start();
  settle();
  receiver_->take_reports();
  calls();
  rig_.knob(9410000, 4);
  ASSERT_TRUE(rig_.hold_next_read(5000ms));
  send({"F00710000"});
  rig_.release_reads();
  settle();
  EXPECT_EQ(calls(), Strings{"F 7100000"});
  // Readings after the send find the rig where it was sent.
  ASSERT_TRUE(rig_.wait_reads(2, 5000ms));
  for (const ReceiverReport& r : receiver_->take_reports()) {
    EXPECT_NE(r.kind, ReceiverReport::Kind::frequency) << "a reading older than the send: " << r.hz;
  }
}

// A reading beyond the band plan (the top of range 6) is not taken up: no frequency report,
// said once while the rig stays there, nothing wanted of the rig's frequency (so a store keeps
// no frequency and the rig is not tuned back); a reading in the plan is followed again.
TEST_F(RigReceiverTest, AReadingBeyondThePlanIsSaidOnceAndNeverTakenUp) {
  struct Case {
    long long hz;
    const char* said;
  };
  const Case cases[] = {
      {1'200'000'000, "The receiver is on 1200.000 MHz, beyond what MERIDAN shows."},
      {std::numeric_limits<long long>::max(),
       "The receiver is on 9223372036854.775 MHz, beyond what MERIDAN shows."},
      {-500'000, "The receiver is on -0.500 MHz, beyond what MERIDAN shows."},
      {0, "The receiver is on 0.000 MHz, beyond what MERIDAN shows."},
      {37'100'010, "The receiver is on 37.100 MHz, beyond what MERIDAN shows."},
  };
  make();
  send(kStartUp);
  receiver_->start();
  settle();
  receiver_->take_reports();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    rig_.knob(c.hz, 4);
    std::vector<ReceiverReport> seen = reports_until(ReceiverReport::Kind::message);
    // Ten read-backs more: the same reading is not said again.
    ASSERT_TRUE(rig_.wait_reads(10, 5000ms));
    for (ReceiverReport& r : receiver_->take_reports()) seen.push_back(std::move(r));
    for (const ReceiverReport& r : seen) EXPECT_NE(r.kind, ReceiverReport::Kind::frequency);
    EXPECT_EQ(messages(seen), Strings{c.said});
    calls();
    send({"C007", "E1"});
    settle();
    EXPECT_EQ(calls(), Strings{}) << "the rig is left where it is";
    EXPECT_EQ(testing::read_file("MERIDAN.CHN").find('F'), std::string::npos);
    // Back in the plan (its very top included): followed.
    rig_.knob(37'100'000, 4);
    long long hz = 0;
    for (const ReceiverReport& r : reports_until(ReceiverReport::Kind::frequency)) {
      if (r.kind == ReceiverReport::Kind::frequency) hz = r.hz;
    }
    EXPECT_EQ(hz, 37'100'000);
    std::filesystem::remove("MERIDAN.CHN");
  }
}

// A channel whose stored frequency lies beyond the plan (or beyond any number) recalls the
// rest of its settings and says why the frequency is not sent.
TEST_F(RigReceiverTest, AChannelBeyondThePlanIsNotTuned) {
  make();
  receiver_->start();
  reports_until(ReceiverReport::Kind::message);  // connected
  calls();
  const std::pair<const char*, const char*> cases[] = {
      {"F99999999999", "Memory channel 7 holds 1000000.000 MHz, beyond what MERIDAN shows."},
      {"F922337203685477580",
       "Memory channel 7 holds 9223372036854.775 MHz, beyond what MERIDAN shows."},
      {"F-0050000", "Memory channel 7 holds -0.500 MHz, beyond what MERIDAN shows."},
  };
  for (const auto& [stored, said] : cases) {
    SCOPED_TRACE(stored);
    testing::write_file("MERIDAN.CHN", "007 " + std::string(stored) + " D2 B1\n");
    send({"C007"});
    settle();
    EXPECT_EQ(calls(), Strings{"M 2 2400"});
    const Strings heard = messages(reports_until(ReceiverReport::Kind::message));
    EXPECT_NE(std::find(heard.begin(), heard.end(), said), heard.end());
    send({"D4"});
    settle();
    calls();
  }
}

}  // namespace
}  // namespace meridan

namespace meridan {
namespace {

// The strength asked for one reading at a time: read once what was sent before it reached the
// rig, the offset added, a newer request answering an older one that waited with no reading;
// the word that the rig has the frequency; a rig that reads none answers each request so.
TEST_F(RigReceiverTest, StrengthIsReadOnRequestAfterWhatWasSentBefore) {
  rig_.strength = [](long long hz) { return hz == 7100000 ? -10.0 : -40.0; };
  RigReceiverSettings settings;
  settings.read_interval = 10s;  // no read-back in the way
  settings.strength_offset_db = 43.0;
  receiver_ = std::make_unique<RigReceiver>(std::make_unique<FakeDriver>(rig_), settings);
  receiver_->start();
  settle();
  EXPECT_TRUE(receiver_->reads_strength());
  rig_.delay = 100ms;  // the frequency takes a while
  send({"F00710000"});
  EXPECT_TRUE(receiver_->request_tuned(4));
  EXPECT_TRUE(receiver_->request_strength(5));
  EXPECT_TRUE(receiver_->request_strength(6));  // while 5 waits
  std::vector<ReceiverReport> got = reports_until(ReceiverReport::Kind::strength);
  std::vector<std::pair<ReceiverReport::Kind, std::uint64_t>> answers;
  for (const ReceiverReport& r : got) {
    if (r.request != 0) answers.emplace_back(r.kind, r.request);
    if (r.kind == ReceiverReport::Kind::strength) {
      EXPECT_EQ(r.db, 33.0);
    }
  }
  const std::vector<std::pair<ReceiverReport::Kind, std::uint64_t>> wanted = {
      {ReceiverReport::Kind::no_strength, 5},
      {ReceiverReport::Kind::tuned, 4},
      {ReceiverReport::Kind::strength, 6},
  };
  EXPECT_EQ(answers, wanted);
  EXPECT_EQ(rig_.hz, 7100000);
}

TEST_F(RigReceiverTest, ARigWithoutAStrengthAnswersNoStrength) {
  make();
  receiver_->start();
  settle();
  EXPECT_TRUE(receiver_->request_strength(1));
  const std::vector<ReceiverReport> got = reports_until(ReceiverReport::Kind::no_strength);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, ReceiverReport::Kind::no_strength);
  EXPECT_EQ(got.back().request, 1u);
}

}  // namespace
}  // namespace meridan
