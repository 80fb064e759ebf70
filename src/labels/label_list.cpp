// The label list, kept in a sorted map so that storing and range look-ups stay logarithmic;
// a file's labels are sorted once and then stored in order, each beside the last.
#include "labels/label_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meridan {

bool LabelBatch::add(std::string name, double khz) {
  if (std::isnan(khz)) return false;
  labels_.push_back(Entry{khz, std::move(name)});
  return true;
}

void LabelList::store_label(std::string_view name, double khz) {
  if (std::isnan(khz)) return;  // has no place in an ordered list
  if (labels_.empty()) label_error_count = 0;
  labels_.insert_or_assign(khz, std::string(name));
}

void LabelList::store_labels(LabelBatch& batch) {
  auto& entries = batch.labels_;
  const auto by_khz = [](const LabelBatch::Entry& a, const LabelBatch::Entry& b) {
    return a.khz < b.khz;
  };
  // Stable, so among labels at one frequency the order they were read in survives. Files
  // written by Save DB are already ascending and skip the sort.
  if (!std::is_sorted(entries.begin(), entries.end(), by_khz)) {
    std::stable_sort(entries.begin(), entries.end(), by_khz);
  }
  auto at = labels_.begin();
  for (auto run = entries.begin(); run != entries.end();) {
    // A run of labels at one frequency (equal as the map compares them, so 0 and -0 too):
    // the first one read gives the key, as insert_or_assign keeps it, the last one the name.
    auto last = run;
    while (last + 1 != entries.end() && !(run->khz < (last + 1)->khz)) ++last;
    // The runs ascend, so the place of each is at or after the place of the one before:
    // one walk along the list finds them all.
    while (at != labels_.end() && at->first < run->khz) ++at;
    if (at != labels_.end() && !(run->khz < at->first)) {
      at->second = std::move(last->name);
    } else {
      at = labels_.emplace_hint(at, run->khz, std::move(last->name));
    }
    run = last + 1;
  }
  entries.clear();
}

void LabelList::clear() {
  labels_.clear();
  ++generation_;
}

}  // namespace meridan
