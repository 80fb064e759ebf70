// The scan's actions carried out, and its stops named and logged.
#include "app/scan_duty.h"

#include <utility>

#include "scan/scan_stop.h"

namespace meridan {

namespace {
// A rig that cannot read the strength this many times running reads none: the scan ends.
constexpr int kUnreadLimit = 3;
}  // namespace

// A refused start returns before anything is reset, so the stops of the previous scan remain
// readable. An accepted one carries out its first actions before returning, so tuning may already
// have happened by then.
std::optional<std::string> ScanDuty::start(ScanPlan plan, const ScanSettings& settings,
                                           StrengthReport report, std::int64_t now_ms,
                                           ScanTargets& targets) {
  Result<ScanActions> started = engine_.start(std::move(plan), settings, report, now_ms);
  if (!started) return started.reason();
  stops_.clear();
  unread_in_a_row_ = 0;
  carry_out(*started, now_ms, targets);
  return std::nullopt;
}

void ScanDuty::stop() {
  engine_.stop();
}

void ScanDuty::skip(std::int64_t now_ms, ScanTargets& targets) {
  carry_out(engine_.skip(now_ms), now_ms, targets);
}

// Answers go to the engine before its deadlines are looked at, so a reading that arrives in this
// pass counts before time moves the scan on.
void ScanDuty::serve(const std::vector<ReceiverReport>& reports, std::int64_t now_ms,
                     ScanTargets& targets) {
  if (!engine_.running()) return;
  for (const ReceiverReport& r : reports) {
    // Request 0 marks a report that answers none of the scan's questions.
    if (r.request == 0) continue;
    if (r.kind == ReceiverReport::Kind::tuned) {
      // The settle time runs from the moment the rig has the frequency.
      carry_out(engine_.tuned(r.request, now_ms), now_ms, targets);
    } else if (r.kind == ReceiverReport::Kind::strength) {
      // Only an unbroken run counts: two failures, a reading and two more failures keep the scan
      // going, while a third in a row ends it.
      unread_in_a_row_ = 0;
      carry_out(engine_.reading(r.request, r.db, now_ms), now_ms, targets);
    } else if (r.kind == ReceiverReport::Kind::no_strength) {
      if (++unread_in_a_row_ >= kUnreadLimit) {
        give_up(targets);
        return;
      }
      carry_out(engine_.no_reading(r.request, now_ms), now_ms, targets);
    }
  }
  carry_out(engine_.advance(now_ms), now_ms, targets);
}

// The list grows while it is walked, hence the index and the copied action: an insert may move the
// elements.
void ScanDuty::carry_out(ScanActions actions, std::int64_t now_ms, ScanTargets& targets) {
  // What an action leads to at once (a tune's settle time of 0 ms) is carried out in turn.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const ScanAction action = actions[i];
    ScanActions more;
    switch (action.event) {
      case ScanEvent::tune:
        targets.tune(action.khz);
        // A rig that cannot say when it has tuned is taken as tuned now, which starts the settle
        // time at once.
        if (!targets.request_tuned(action.step)) more = engine_.tuned(action.step, now_ms);
        break;
      case ScanEvent::read:
        if (!targets.request_strength(action.step)) {
          give_up(targets);
          // The actions still in the list are dropped with the scan.
          return;
        }
        break;
      case ScanEvent::stopped:
        stopped_on(action, targets);
        break;
      case ScanEvent::resumed:
      case ScanEvent::finished:
        break;
    }
    actions.insert(actions.end(), more.begin(), more.end());
  }
}

void ScanDuty::give_up(ScanTargets& targets) {
  engine_.stop();
  targets.messages.show({kScanNeedsStrength, MessageTone::notice});
}

// The stop is recorded and shown before the log is written, so a failed append costs only the log
// line, and its message follows the stop's own.
void ScanDuty::stopped_on(const ScanAction& action, ScanTargets& targets) {
  stops_.push_back(action.khz);
  const std::optional<StopName> name = stop_name(targets.labels, targets.details, action.khz);
  targets.messages.show({stop_message_text(action.khz, action.db, name), MessageTone::success});
  const Result<Appended> appended =
      append_scan_log(targets.log_path, scan_log_line(targets.now, action.khz, action.db, name));
  if (!appended) {
    targets.messages.show({appended.reason() + ".", MessageTone::failure});
  }
}

}  // namespace meridan
