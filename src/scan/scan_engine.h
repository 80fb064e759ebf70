// The scan's decisions: which frequency to tune next, when to ask for a reading, when a
// reading is a signal to stop on and when to go on. A state machine driven by the caller with
// the monotonic time in milliseconds: it never reads a clock and never waits, so the pass
// (or a test) feeds it the rig's answers and the time and carries out what it returns.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/result.h"
#include "scan/scan_plan.h"
#include "scan/scan_settings.h"

namespace meridan {

// Readings of a scan that never stop it: the noise floor needs some to stand on.
inline constexpr int kQuietReadings = 5;
// The noise floor is the median of this many readings before the newest.
inline constexpr std::size_t kFloorReadings = 20;

inline constexpr const char* kScanNeedsStrength =
    "Scanning needs a receiver that reports signal strength.";
inline constexpr const char* kScanNothingToScan = "There is nothing to scan.";

// Whether the receiver answers a strength reading (the serial line reads nothing back).
enum class StrengthReport { none, reported };

enum class ScanEvent {
  tune,      // tune to `khz` now, as a typed frequency does; then call tuned(step, ...)
  read,      // ask the rig for one strength reading; then call reading(step, ...)
  stopped,   // a signal of `db` on `khz`: show it, log it, mark it
  resumed,   // the hold is over (or skipped): the scan goes on
  finished,  // the scan is over, for the reason in `end`
};

enum class ScanEnd {
  cancelled,     // a press, Escape or F3
  stayed,        // stopped on a signal with the setting to stay there
  nothing_left,  // every frequency of the plan skipped
};

struct ScanAction {
  ScanEvent event = ScanEvent::tune;
  double khz = 0.0;
  double db = 0.0;         // for stopped: the reading that stopped the scan
  std::uint64_t step = 0;  // for tune and read: the step the rig's answer belongs to
  ScanEnd end = ScanEnd::cancelled;
  friend bool operator==(const ScanAction&, const ScanAction&) = default;
};
using ScanActions = std::vector<ScanAction>;

enum class ScanPhase { idle, tuning, settling, reading, holding };

class ScanEngine {
 public:
  // Starts a scan of the plan at its first frequency; refused (with the sentence to show)
  // when the receiver reports no strength or the plan has nothing in it. A running scan is
  // replaced.
  Result<ScanActions> start(ScanPlan plan, const ScanSettings& settings, StrengthReport report,
                            std::int64_t now_ms);

  // The rig has taken the frequency of `step`: the settle time starts.
  ScanActions tuned(std::uint64_t step, std::int64_t now_ms);
  // The strength asked for at `step`, in dB (the offset applied): decides.
  ScanActions reading(std::uint64_t step, double db, std::int64_t now_ms);
  // The rig could not read the strength at `step`: the step is passed over, not counted.
  ScanActions no_reading(std::uint64_t step, std::int64_t now_ms);
  // Once a pass: ends a settle time or a hold that is over.
  ScanActions advance(std::int64_t now_ms);
  // F6: the frequency being tried (or held) is passed over for the rest of the scan, and the
  // scan goes on at once.
  ScanActions skip(std::int64_t now_ms);
  // A press of a control, Escape or F3: the scan ends where it is.
  ScanActions stop();

  bool running() const { return phase_ != ScanPhase::idle; }
  ScanPhase phase() const { return phase_; }
  // The frequency being tried or held; 0 when idle.
  double current_khz() const;
  // When advance has something to do next (the end of a settle time or a hold), for the wait
  // between passes; nullopt while it waits for the rig or is idle.
  std::optional<std::int64_t> next_deadline() const;
  // The median of the last kFloorReadings readings; nullopt before the first.
  std::optional<double> noise_floor() const;
  // Readings taken since the scan started.
  long long readings() const { return readings_; }

 private:
  ScanActions tune_next(std::size_t from, ScanActions actions);

  ScanPlan plan_;
  ScanSettings settings_;
  ScanPhase phase_ = ScanPhase::idle;
  std::size_t index_ = 0;
  std::uint64_t step_ = 0;
  std::int64_t due_ms_ = 0;
  long long readings_ = 0;
  std::deque<double> floor_;
};

}  // namespace meridan
