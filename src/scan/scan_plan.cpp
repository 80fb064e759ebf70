// Building the list of a scan's frequencies.
#include "scan/scan_plan.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace meridan {

ScanPlan segment_plan(double low_khz, double high_khz, int step_khz) {
  ScanPlan plan;
  if (!std::isfinite(low_khz) || !std::isfinite(high_khz)) return plan;
  if (low_khz > high_khz) std::swap(low_khz, high_khz);
  const double step = std::clamp(step_khz, 1, 100);
  // Whole steps from 0 kHz, so that 5 kHz steps land on the broadcast channels.
  const double first = std::ceil(low_khz / step - 1e-9) * step;
  for (long long n = 0;; ++n) {
    const double khz = first + static_cast<double>(n) * step;
    if (khz > high_khz + 1e-9) break;
    plan.khz.push_back(khz);
  }
  plan.skipped.assign(plan.khz.size(), false);
  return plan;
}

ScanPlan list_plan(const std::vector<double>& khz) {
  ScanPlan plan;
  std::set<double> seen;
  for (const double f : khz) {
    if (std::isfinite(f) && seen.insert(f).second) plan.khz.push_back(f);
  }
  plan.skipped.assign(plan.khz.size(), false);
  return plan;
}

std::size_t frequencies_left(const ScanPlan& plan) {
  return static_cast<std::size_t>(std::count(plan.skipped.begin(), plan.skipped.end(), false));
}

}  // namespace meridan
