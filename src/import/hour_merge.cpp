// Merging imported labels into an hour's labels.
#include "import/hour_merge.h"

namespace meridan {

HourMerge merge_labels(const LabelList& existing, const std::map<double, std::string>& imported,
                       ExistingLabels existing_labels) {
  // Starts from a copy of the existing labels, so those at frequencies the import does not mention
  // survive untouched.
  HourMerge merge{existing, {}, {}};
  for (const auto& [khz, name] : imported) {
    const auto found = existing.find(khz);
    if (found == existing.end()) {
      merge.labels.store_label(name, khz);
      merge.changes.push_back({khz, {}, name, true});
      ++merge.counts.added;
    } else if (found->second == name) {
      // Counted but not listed as a change, since nothing differs. Every imported label lands in
      // exactly one count, so the four add up to imported.size().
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

}  // namespace meridan
