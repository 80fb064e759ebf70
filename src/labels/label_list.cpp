// The label list, kept in a sorted map so that storing and range look-ups stay logarithmic;
// a file's labels go in at the end while they ascend, the rest sorted once and stored in
// order, each beside the last.
#include "labels/label_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meridan {

bool LabelBatch::add(std::string name, double khz) {
  if (std::isnan(khz)) return false;
  ++taken_;
  ++list_.revision_;
  auto& labels = list_.labels_;
  if (gathered_.empty() && (labels.empty() || labels.rbegin()->first < khz)) {
    labels.emplace_hint(labels.end(), khz, std::move(name));
  } else {
    gathered_.push_back(Entry{khz, std::move(name)});
  }
  return true;
}

void LabelBatch::finish() {
  if (gathered_.empty()) return;
  auto& labels = list_.labels_;
  // Sorted by frequency, then by the order read: the keys with their places, so the sort moves
  // small pairs and not the names.
  std::vector<std::pair<double, std::size_t>> order(gathered_.size());
  for (std::size_t i = 0; i < gathered_.size(); ++i) order[i] = {gathered_[i].khz, i};
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
  });
  auto at = labels.begin();
  for (auto run = order.begin(); run != order.end();) {
    // A run of labels at one frequency (equal as the map compares them, so 0 and -0 too):
    // the first one read keeps its key, as insert_or_assign does, the last one gives the
    // name.
    auto last = run;
    while (last + 1 != order.end() && !(run->first < (last + 1)->first)) ++last;
    std::string& name = gathered_[last->second].name;
    // The runs ascend, so the place of each is at or after the place of the one before:
    // one walk along the list finds them all.
    while (at != labels.end() && at->first < run->first) ++at;
    if (at != labels.end() && !(run->first < at->first)) {
      at->second = std::move(name);
    } else {
      at = labels.emplace_hint(at, gathered_[run->second].khz, std::move(name));
    }
    run = last + 1;
  }
  gathered_.clear();
}

void LabelList::store_label(std::string_view name, double khz) {
  if (std::isnan(khz)) return;  // has no place in an ordered list
  if (labels_.empty()) label_error_count = 0;
  ++revision_;
  labels_.insert_or_assign(khz, std::string(name));
}

void LabelList::clear() {
  labels_.clear();
  ++generation_;
  ++revision_;
}

}  // namespace meridan
