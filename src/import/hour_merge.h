// Putting an hour's imported labels into the labels its hour file already holds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "labels/label_list.h"

namespace meridan {

// What happens at a frequency that already has a label.
enum class ExistingLabels { keep, replace };

struct MergeCounts {
  int added = 0;     // frequencies that had no label
  int kept = 0;      // an existing label with another name stayed
  int replaced = 0;  // an existing label took the imported name (ExistingLabels::replace)
  int same = 0;      // the existing label already had the imported name
};

struct LabelChange {
  double khz = 0.0;
  std::string old_name;  // empty for an added label
  std::string new_name;
  bool added = false;
};

struct HourMerge {
  LabelList labels;
  MergeCounts counts;
  std::vector<LabelChange> changes;  // in ascending frequency
};

// Every existing label stays; each imported one is added, or decided by `existing` where a
// label is at its exact frequency.
HourMerge merge_labels(const LabelList& existing, const std::map<double, std::string>& imported,
                       ExistingLabels existing_labels);

}  // namespace meridan
