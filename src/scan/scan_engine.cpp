// The scan's state machine: tuning, settling, reading, deciding, holding.
#include "scan/scan_engine.h"

#include <algorithm>
#include <utility>

namespace meridan {

Result<ScanActions> ScanEngine::start(ScanPlan plan, const ScanSettings& settings,
                                      StrengthReport report, std::int64_t now_ms) {
  (void)now_ms;
  // Both refusals come before any member is changed, so a refused start leaves a running scan as
  // it was.
  if (report == StrengthReport::none) return Result<ScanActions>::refused(kScanNeedsStrength);
  // Gives every frequency a flag, so that skipped can be indexed like khz; flags already set in
  // the plan are kept.
  plan.skipped.resize(plan.khz.size(), false);
  if (frequencies_left(plan) == 0) return Result<ScanActions>::refused(kScanNothingToScan);
  plan_ = std::move(plan);
  settings_ = settings;
  // step_ is not reset with the rest: a late answer meant for the replaced scan then carries an
  // older number and is ignored.
  readings_ = 0;
  floor_.clear();
  // The first frequency not skipped: tune_next looks from the one after `from`.
  return tune_next(plan_.khz.size() - 1, {});
}

ScanActions ScanEngine::tune_next(std::size_t from, ScanActions actions) {
  const std::size_t count = plan_.khz.size();
  // Counts up to and including `count`, so `from` itself is tried last: with 4 frequencies and
  // from = 2 the order is 3, 0, 1, 2. A plan with one frequency left therefore tunes it again
  // instead of finishing.
  for (std::size_t n = 1; n <= count; ++n) {
    const std::size_t next = (from + n) % count;
    if (plan_.skipped[next]) continue;
    index_ = next;
    phase_ = ScanPhase::tuning;
    // A new number for each tuning makes answers to earlier steps fail the checks in tuned,
    // reading and no_reading.
    ++step_;
    actions.push_back({ScanEvent::tune, plan_.khz[next], 0.0, step_, ScanEnd::cancelled});
    return actions;
  }
  phase_ = ScanPhase::idle;
  actions.push_back({ScanEvent::finished, 0.0, 0.0, 0, ScanEnd::nothing_left});
  return actions;
}

ScanActions ScanEngine::tuned(std::uint64_t step, std::int64_t now_ms) {
  if (phase_ != ScanPhase::tuning || step != step_) return {};
  phase_ = ScanPhase::settling;
  due_ms_ = now_ms + settings_.settle_ms;
  // With a settle time of 0 the read action is returned by this same call.
  return advance(now_ms);
}

ScanActions ScanEngine::advance(std::int64_t now_ms) {
  // due_ms_ has a meaning only while settling or holding; in the other phases an old value does no
  // harm, since nothing below acts on them.
  if (now_ms < due_ms_) return {};
  if (phase_ == ScanPhase::settling) {
    phase_ = ScanPhase::reading;
    return {{ScanEvent::read, plan_.khz[index_], 0.0, step_, ScanEnd::cancelled}};
  }
  if (phase_ == ScanPhase::holding) {
    // The resumed action, with the frequency being left, goes ahead of the tune action that
    // tune_next appends.
    return tune_next(index_, {{ScanEvent::resumed, plan_.khz[index_], 0.0, 0, ScanEnd::cancelled}});
  }
  return {};
}

std::optional<double> ScanEngine::noise_floor() const {
  if (floor_.empty()) return std::nullopt;
  std::vector<double> sorted(floor_.begin(), floor_.end());
  std::sort(sorted.begin(), sorted.end());
  // For an even count this is the upper of the two middle readings: of -50, -48, -40 and -30 the
  // median is (-48 + -40) / 2 = -44.
  const std::size_t middle = sorted.size() / 2;
  return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}

ScanActions ScanEngine::reading(std::uint64_t step, double db, std::int64_t now_ms) {
  if (phase_ != ScanPhase::reading || step != step_) return {};
  const std::optional<double> floor = noise_floor();
  // The floor was taken before this reading joins it, so a signal cannot raise its own threshold.
  // readings_ is still the count before this one, so the sixth reading is the first that can stop
  // the scan. With a floor of -40 and a margin of 10, -30 dB is enough.
  const bool signal = readings_ >= kQuietReadings && floor && db >= *floor + settings_.margin_db;
  ++readings_;
  // Every reading joins the floor, a stop's too: a floor that rose for good (a noisy band,
  // a stronger aerial) is learnt within half the window instead of stopping on every step.
  floor_.push_back(db);
  if (floor_.size() > kFloorReadings) floor_.pop_front();
  if (!signal) return tune_next(index_, {});
  ScanActions actions{{ScanEvent::stopped, plan_.khz[index_], db, 0, ScanEnd::cancelled}};
  if (settings_.after_stop == AfterStop::stay) {
    phase_ = ScanPhase::idle;
    actions.push_back({ScanEvent::finished, plan_.khz[index_], db, 0, ScanEnd::stayed});
    return actions;
  }
  phase_ = ScanPhase::holding;
  due_ms_ = now_ms + settings_.hold_ms;
  // A hold of 0 ms goes on at once.
  ScanActions after = advance(now_ms);
  // Keeps the order in which things happened: stopped, then resumed and tune when the hold is
  // already over.
  actions.insert(actions.end(), after.begin(), after.end());
  return actions;
}

ScanActions ScanEngine::no_reading(std::uint64_t step, std::int64_t now_ms) {
  (void)now_ms;
  // Neither readings_ nor floor_ is touched, so a failed reading does not use up one of the quiet
  // readings.
  if (phase_ != ScanPhase::reading || step != step_) return {};
  return tune_next(index_, {});
}

ScanActions ScanEngine::skip(std::int64_t now_ms) {
  (void)now_ms;
  if (phase_ == ScanPhase::idle) return {};
  // Marked before tune_next looks, which could otherwise come round to this frequency again; if it
  // was the last one left, the scan finishes with nothing_left.
  plan_.skipped[index_] = true;
  ScanActions actions;
  if (phase_ == ScanPhase::holding) {
    actions.push_back({ScanEvent::resumed, plan_.khz[index_], 0.0, 0, ScanEnd::cancelled});
  }
  return tune_next(index_, std::move(actions));
}

ScanActions ScanEngine::stop() {
  if (phase_ == ScanPhase::idle) return {};
  // Being idle is enough to have answers still under way ignored, so step_ can stay.
  phase_ = ScanPhase::idle;
  return {{ScanEvent::finished, plan_.khz[index_], 0.0, 0, ScanEnd::cancelled}};
}

double ScanEngine::current_khz() const {
  return phase_ == ScanPhase::idle || plan_.khz.empty() ? 0.0 : plan_.khz[index_];
}

std::optional<std::int64_t> ScanEngine::next_deadline() const {
  if (phase_ == ScanPhase::settling || phase_ == ScanPhase::holding) return due_ms_;
  return std::nullopt;
}

}  // namespace meridan
