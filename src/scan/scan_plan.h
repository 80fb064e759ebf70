// The frequencies a scan steps through, in order, and the ones skipped for the rest of it.
#pragma once

#include <cstddef>
#include <vector>

namespace meridan {

struct ScanPlan {
  std::vector<double> khz;    // in the order they are tried
  std::vector<bool> skipped;  // one for each frequency: passed over until the scan ends
};

// The steps across a dial segment from low_khz to high_khz (both inclusive): the first on a
// whole multiple of the step at or above low_khz, then every step_khz up to high_khz. A step
// outside 1-100 kHz is taken as the nearest of those; bounds given the wrong way round are
// turned.
ScanPlan segment_plan(double low_khz, double high_khz, int step_khz);

// The given frequencies in their order (the station list's rows shown, the memory channels),
// each once: a frequency already in the plan is not tried twice a round.
ScanPlan list_plan(const std::vector<double>& khz);

// Frequencies of the plan not skipped.
std::size_t frequencies_left(const ScanPlan& plan);

}  // namespace meridan
