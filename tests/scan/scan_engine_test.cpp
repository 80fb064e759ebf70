// The scan's decisions against a simulated receiver: the rig answers every tune and reading
// at once, and the time moves only when the test moves it.
#include "scan/scan_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace meridan {
namespace {

using Strength = std::function<double(double khz, long long reading)>;

struct Stop {
  double khz;
  double db;
  std::int64_t at_ms;
};

// Drives the engine the way the pass does: tunes and readings answered at once, advance
// called every millisecond, until `readings` readings were taken or the scan ended.
struct Drive {
  ScanEngine engine;
  std::int64_t now = 0;
  std::vector<double> tuned;
  std::vector<Stop> stops;
  std::vector<ScanAction> all;
  Strength strength;

  void carry_out(ScanActions actions) {
    while (!actions.empty()) {
      ScanActions next;
      for (const ScanAction& a : actions) {
        all.push_back(a);
        ScanActions more;
        if (a.event == ScanEvent::tune) {
          tuned.push_back(a.khz);
          more = engine.tuned(a.step, now);
        } else if (a.event == ScanEvent::read) {
          more = engine.reading(a.step, strength(a.khz, engine.readings()), now);
        } else if (a.event == ScanEvent::stopped) {
          stops.push_back({a.khz, a.db, now});
        }
        next.insert(next.end(), more.begin(), more.end());
      }
      actions = std::move(next);
    }
  }
  void run_until_readings(long long readings, std::int64_t most_ms = 10'000'000) {
    while (engine.running() && engine.readings() < readings && now < most_ms) {
      ++now;
      carry_out(engine.advance(now));
    }
  }
  void start(ScanPlan plan, const ScanSettings& settings) {
    auto started = engine.start(std::move(plan), settings, StrengthReport::reported, now);
    ASSERT_TRUE(started);
    carry_out(*started);
  }
};

ScanPlan steps(int count) {
  std::vector<double> khz;
  for (int n = 0; n < count; ++n) khz.push_back(7000.0 + 5.0 * n);
  return list_plan(khz);
}

// A noise floor with a little spread, the same for every run.
double noise(double khz, long long reading) {
  return -45.0 + static_cast<double>((static_cast<long long>(khz) * 7 + reading * 13) % 9);
}

// A carrier at -10 dB on 7050 kHz over the noise.
double carrier_at_7050(double khz, long long reading) {
  return khz == 7050.0 ? -10.0 : noise(khz, reading);
}

TEST(ScanEngine, RefusesWithoutStrengthOrPlan) {
  ScanEngine engine;
  auto refused = engine.start(steps(3), {}, StrengthReport::none, 0);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "Scanning needs a receiver that reports signal strength.");
  EXPECT_FALSE(engine.running());
  ScanPlan all_skipped = steps(2);
  all_skipped.skipped = {true, true};
  EXPECT_FALSE(engine.start(all_skipped, {}, StrengthReport::reported, 0));
  EXPECT_FALSE(engine.start({}, {}, StrengthReport::reported, 0));
}

TEST(ScanEngine, FlatNoiseFloorNeverStopsOver200Steps) {
  Drive d;
  d.strength = [](double, long long) { return -43.0; };
  d.start(steps(50), {});
  d.run_until_readings(200);
  EXPECT_EQ(d.engine.readings(), 200);
  EXPECT_TRUE(d.stops.empty());
  // Noise 8 dB wide neither.
  d.strength = noise;
  d.run_until_readings(400);
  EXPECT_EQ(d.engine.readings(), 400);
  EXPECT_TRUE(d.stops.empty());
}

TEST(ScanEngine, StepsTakeTheSettleTime) {
  Drive d;
  d.strength = noise;
  d.start(steps(10), {});
  d.run_until_readings(10);
  // 10 readings, each 200 ms after its tune, the next tune at once.
  EXPECT_EQ(d.now, 2000);
  EXPECT_EQ(d.tuned.size(), 11u);
  EXPECT_DOUBLE_EQ(d.tuned[10], 7000.0);  // round again from the first
}

TEST(ScanEngine, SignalStopsOnTheReadingItAppearsIn) {
  // The signal on one step of a round, from the nth reading on.
  struct Case {
    int signal_step;  // of 30
    long long from_reading;
    double db;
  } cases[] = {{12, 0, -30.0}, {3, 40, -25.0}, {29, 0, -10.0}, {20, 100, 0.0}};
  for (const Case& c : cases) {
    Drive d;
    const double signal_khz = 7000.0 + 5.0 * c.signal_step;
    d.strength = [&](double khz, long long reading) {
      return khz == signal_khz && reading >= c.from_reading ? c.db : noise(khz, reading);
    };
    d.start(steps(30), {});
    d.run_until_readings(200);
    ASSERT_FALSE(d.stops.empty()) << c.signal_step;
    EXPECT_DOUBLE_EQ(d.stops[0].khz, signal_khz);
    EXPECT_DOUBLE_EQ(d.stops[0].db, c.db);
    // The first reading of that step from then on.
    long long first = c.from_reading;
    while (first % 30 != c.signal_step) ++first;
    EXPECT_EQ(d.stops[0].at_ms, (first + 1) * 200) << c.signal_step;
  }
}

TEST(ScanEngine, FirstFiveReadingsNeverStop) {
  for (const int strong_reading : {0, 2, 4, 5}) {
    Drive d;
    d.strength = [&](double khz, long long reading) {
      return reading == strong_reading ? 0.0 : noise(khz, reading);
    };
    d.start(steps(30), {});
    d.run_until_readings(30);
    EXPECT_EQ(d.stops.size(), strong_reading < kQuietReadings ? 0u : 1u) << strong_reading;
  }
}

TEST(ScanEngine, MarginIsInclusiveOverTheMedianOfTwenty) {
  // 20 readings alternating -50 and -40 (10 dB apart, under the margin of 11): the median of
  // the 20 is -45, so a reading 11 dB over it stops and one 10.9 dB over does not.
  for (const auto& [db, stops] : {std::pair{-34.0, 1u}, std::pair{-34.1, 0u}}) {
    Drive d;
    d.strength = [db = db](double, long long reading) {
      if (reading < 20) return reading % 2 == 0 ? -50.0 : -40.0;
      return db;
    };
    ScanSettings s;
    s.margin_db = 11;
    d.start(steps(40), s);
    d.run_until_readings(21);
    EXPECT_EQ(d.stops.size(), stops) << db;
  }
}

TEST(ScanEngine, HoldsThenResumesAtTheNextStep) {
  Drive d;
  d.strength = carrier_at_7050;
  d.start(steps(20), {});
  d.run_until_readings(11);
  ASSERT_EQ(d.stops.size(), 1u);
  EXPECT_EQ(d.engine.phase(), ScanPhase::holding);
  EXPECT_DOUBLE_EQ(d.engine.current_khz(), 7050.0);
  EXPECT_EQ(d.engine.next_deadline(), d.stops[0].at_ms + 5000);
  d.run_until_readings(12);
  // Resumed 5 s after the stop, the next step read 200 ms later.
  EXPECT_EQ(d.now, d.stops[0].at_ms + 5000 + 200);
  const auto resumed = std::find_if(d.all.begin(), d.all.end(), [](const ScanAction& a) {
    return a.event == ScanEvent::resumed;
  });
  ASSERT_NE(resumed, d.all.end());
  EXPECT_EQ((resumed + 1)->event, ScanEvent::tune);
  EXPECT_DOUBLE_EQ((resumed + 1)->khz, 7055.0);
  // Next round, the same signal stops the scan again.
  d.run_until_readings(40);
  EXPECT_EQ(d.stops.size(), 2u);
}

TEST(ScanEngine, StayEndsTheScanOnTheSignal) {
  Drive d;
  d.strength = carrier_at_7050;
  ScanSettings s;
  s.after_stop = AfterStop::stay;
  d.start(steps(20), s);
  d.run_until_readings(100, 100'000);
  ASSERT_EQ(d.stops.size(), 1u);
  EXPECT_FALSE(d.engine.running());
  EXPECT_EQ(d.all.back().event, ScanEvent::finished);
  EXPECT_EQ(d.all.back().end, ScanEnd::stayed);
  EXPECT_DOUBLE_EQ(d.tuned.back(), 7050.0);
}

TEST(ScanEngine, SkipPassesTheFrequencyForTheRestOfTheScan) {
  Drive d;
  d.strength = carrier_at_7050;
  d.start(steps(20), {});
  d.run_until_readings(11);
  ASSERT_EQ(d.stops.size(), 1u);
  d.carry_out(d.engine.skip(d.now));
  EXPECT_EQ(d.engine.phase(), ScanPhase::settling);
  EXPECT_DOUBLE_EQ(d.engine.current_khz(), 7055.0);
  d.run_until_readings(100);
  EXPECT_EQ(d.stops.size(), 1u);
  EXPECT_EQ(std::count(d.tuned.begin(), d.tuned.end(), 7050.0), 1);
  // Skipping every frequency left ends it.
  ScanEngine two;
  ASSERT_TRUE(two.start(steps(2), {}, StrengthReport::reported, 0));
  EXPECT_EQ(two.skip(0).back().event, ScanEvent::tune);
  const ScanActions last = two.skip(0);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].end, ScanEnd::nothing_left);
  EXPECT_FALSE(two.running());
}

TEST(ScanEngine, APressStopsInEveryPhase) {
  for (const ScanPhase phase :
       {ScanPhase::tuning, ScanPhase::settling, ScanPhase::reading, ScanPhase::holding}) {
    ScanEngine e;
    ScanSettings s;
    auto started = e.start(steps(10), s, StrengthReport::reported, 0);
    std::uint64_t step = started->back().step;
    std::int64_t now = 0;
    for (int n = 0; e.phase() != phase && n < 100; ++n) {
      ScanActions acts = e.phase() == ScanPhase::tuning ? e.tuned(step, now)
                         : e.phase() == ScanPhase::reading
                             ? e.reading(step, e.readings() < 6 ? -50.0 : 0.0, now)
                             : e.advance(now += 200);
      for (const ScanAction& a : acts) {
        if (a.step) step = a.step;
      }
    }
    ASSERT_EQ(e.phase(), phase);
    const ScanActions stopped = e.stop();
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].event, ScanEvent::finished);
    EXPECT_EQ(stopped[0].end, ScanEnd::cancelled);
    EXPECT_FALSE(e.running());
    // A late answer of the rig changes nothing.
    EXPECT_TRUE(e.reading(step, 0.0, now).empty());
    EXPECT_TRUE(e.advance(now + 100000).empty());
    EXPECT_TRUE(e.stop().empty());
  }
}

TEST(ScanEngine, StaleAnswersAreIgnoredAndFailedReadingsPassed) {
  ScanEngine e;
  auto started = e.start(steps(5), {}, StrengthReport::reported, 0);
  const std::uint64_t first = started->back().step;
  EXPECT_TRUE(e.tuned(first + 1, 0).empty());
  EXPECT_EQ(e.phase(), ScanPhase::tuning);
  EXPECT_TRUE(e.tuned(first, 0).empty());  // settling
  EXPECT_EQ(e.advance(199).size(), 0u);
  ASSERT_EQ(e.advance(200).size(), 1u);
  EXPECT_TRUE(e.reading(first - 1, 0.0, 200).empty());
  const ScanActions passed = e.no_reading(first, 200);
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0].event, ScanEvent::tune);
  EXPECT_DOUBLE_EQ(passed[0].khz, 7005.0);
  EXPECT_EQ(e.readings(), 0);
}

}  // namespace
}  // namespace meridan
