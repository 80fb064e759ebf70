// The scan carried out in the pass: the engine's actions done through the typed-frequency
// path and the rig's strength requests, its stops named on the message line and appended to
// MERIDAN.SCN. Never waits: the rig answers with a report a later pass hands in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "labels/label_list.h"
#include "labels/schedule_details.h"
#include "link/receiver.h"
#include "log/reception.h"
#include "platform/message_sink.h"
#include "scan/scan_engine.h"

namespace meridan {

// What the scan acts through; the App fills it in for each call.
struct ScanTargets {
  // Tunes as a typed frequency does; false when refused.
  std::function<bool(double khz)> tune;
  // Asks the rig to say (as `request`) when it has taken what was sent; false when it cannot.
  std::function<bool(std::uint64_t request)> request_tuned;
  // Asks the rig for one strength reading answered as `request`; false when it reads none.
  std::function<bool(std::uint64_t request)> request_strength;
  MessageSink& messages;
  const LabelList& labels;
  const ScheduleDetails& details;
  UtcTime now;
  std::string log_path;  // MERIDAN.SCN
};

class ScanDuty {
 public:
  // Starts a scan of the plan; the refusal's sentence when it cannot start.
  std::optional<std::string> start(ScanPlan plan, const ScanSettings& settings,
                                   StrengthReport report, std::int64_t now_ms,
                                   ScanTargets& targets);
  // F3 again, a press or Escape.
  void stop();
  // F6: the frequency tried or held is passed over for the rest of the scan.
  void skip(std::int64_t now_ms, ScanTargets& targets);
  // Once a pass: the rig's answers among the reports, then the settle time or hold that is
  // over.
  void serve(const std::vector<ReceiverReport>& reports, std::int64_t now_ms, ScanTargets& targets);

  bool running() const { return engine_.running(); }
  // For the wait between passes: when serve has something to do next.
  std::optional<std::int64_t> next_deadline() const { return engine_.next_deadline(); }
  // The frequencies this scan (or the last one) stopped on, in order.
  const std::vector<double>& stops() const { return stops_; }

 private:
  void carry_out(ScanActions actions, std::int64_t now_ms, ScanTargets& targets);
  void stopped_on(const ScanAction& action, ScanTargets& targets);
  // The rig reads no strength after all: the scan ends, and says why.
  void give_up(ScanTargets& targets);

  ScanEngine engine_;
  std::vector<double> stops_;
  int unread_in_a_row_ = 0;  // readings the rig could not take, one after the other
};

}  // namespace meridan
