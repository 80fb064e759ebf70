// The label list, one array sorted by frequency: labels that ascend go in at its end; the
// others wait there and are sorted once and merged in when the list is next looked at.
#include "labels/label_list.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "labels/key_sort.h"

namespace meridan {

namespace {

bool below(const LabelList::Label& label, double khz) {
  return label.first < khz;
}

}  // namespace

bool LabelBatch::add(std::string name, double khz) {
  if (std::isnan(khz)) return false;
  ++taken_;
  list_.append(std::move(name), khz);
  return true;
}

void LabelBatch::finish() {
  list_.settle();
}

void LabelList::append(std::string&& name, double khz) {
  ++revision_;
  if (in_place_ == labels_.size() && (labels_.empty() || labels_.back().first < khz)) {
    ++in_place_;
  }
  labels_.emplace_back(khz, std::move(name));
}

void LabelList::store_label(std::string_view name, double khz) {
  if (std::isnan(khz)) return;  // has no place in an ordered list
  if (labels_.empty()) label_error_count = 0;
  if (in_place_ == labels_.size() && !labels_.empty() && !(labels_.back().first < khz)) {
    // Renaming a label in place costs a search, not a sort.
    const auto at = std::lower_bound(labels_.begin(), labels_.end(), khz, below);
    if (!(khz < at->first)) {
      ++revision_;
      at->second = name;
      return;
    }
  }
  append(std::string(name), khz);
}

void LabelList::place_waiting() const {
  const auto placed_end = labels_.begin() + static_cast<std::ptrdiff_t>(in_place_);
  // The waiting labels by frequency, then by the order stored: their keys with their places,
  // so the sort moves small records and not the names.
  std::vector<KeyedPlace> order;
  order.reserve(labels_.size() - in_place_);
  for (std::size_t i = in_place_; i < labels_.size(); ++i) {
    order.push_back({frequency_key(labels_[i].first), i});
  }
  sort_keyed_places(order);
  Labels merged;
  merged.reserve(in_place_ + order.size());
  auto kept = labels_.begin();
  for (auto run = order.begin(); run != order.end();) {
    // A run of labels at one frequency (0 and -0 are one): the first one stored keeps its
    // key, as a rename does, the last one gives the name.
    auto last = run;
    while (last + 1 != order.end() && (last + 1)->key == run->key) ++last;
    const double khz = labels_[run->place].first;
    std::string& name = labels_[last->place].second;
    while (kept != placed_end && kept->first < khz) merged.push_back(std::move(*kept++));
    if (kept != placed_end && !(khz < kept->first)) {
      merged.emplace_back(kept->first, std::move(name));
      ++kept;
    } else {
      merged.emplace_back(khz, std::move(name));
    }
    run = last + 1;
  }
  std::move(kept, placed_end, std::back_inserter(merged));
  labels_ = std::move(merged);
  in_place_ = labels_.size();
}

LabelList::const_iterator LabelList::lower_bound(double khz) const {
  settle();
  return std::lower_bound(labels_.begin(), labels_.end(), khz, below);
}

LabelList::const_iterator LabelList::find(double khz) const {
  const auto at = lower_bound(khz);
  return at != labels_.end() && !(khz < at->first) ? at : labels_.end();
}

void LabelList::clear() {
  labels_.clear();
  in_place_ = 0;
  ++generation_;
  ++revision_;
}

}  // namespace meridan
