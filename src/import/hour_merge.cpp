// Merging imported labels into an hour's labels.
#include "import/hour_merge.h"

#include "labels/label_line.h"

namespace meridan {

HourMerge merge_labels(const LabelList& existing, const std::map<double, std::string>& imported,
                       ExistingLabels existing_labels) {
  HourMerge merge{existing, {}, {}};
  for (const auto& [khz, name] : imported) {
    const auto found = existing.find(khz);
    if (found == existing.end()) {
      merge.labels.store_label(name, khz);
      merge.changes.push_back({khz, {}, name, true});
      ++merge.counts.added;
    } else if (found->second == name) {
      ++merge.counts.same;
    } else if (existing_labels == ExistingLabels::replace) {
      merge.labels.store_label(name, khz);
      merge.changes.push_back({khz, found->second, name, false});
      ++merge.counts.replaced;
    } else {
      ++merge.counts.kept;
    }
  }
  return merge;
}

std::string label_file_text(const LabelList& labels) {
  std::string text;
  for (const auto& [khz, name] : labels) text += label_file_line(khz, name);
  return text;
}

}  // namespace meridan
