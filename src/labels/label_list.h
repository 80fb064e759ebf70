// The station labels of the current database: ascending by frequency, one label per exact
// frequency, the later name winning.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// Labels gathered in the order they were read, to be stored in one go (a file being loaded).
class LabelBatch {
 public:
  // Keeps the label for the store; false (and nothing kept) for a frequency that is not a
  // number, which has no place in an ordered list.
  bool add(std::string name, double khz);
  bool empty() const { return labels_.empty(); }
  std::size_t size() const { return labels_.size(); }

 private:
  friend class LabelList;
  struct Entry {
    double khz = 0.0;
    std::string name;
  };
  std::vector<Entry> labels_;
};

class LabelList {
 public:
  using Labels = std::map<double, std::string>;  // frequency in kHz -> name
  using const_iterator = Labels::const_iterator;

  // Puts one label into the list; a label at an existing frequency renames it. Storing into
  // an empty list sets label_error_count to 0. A frequency that is not a number is ignored.
  void store_label(std::string_view name, double khz);
  // Stores the batch, emptying it: the list ends exactly as store_label called for each label
  // in the batch's order would leave it, but the labels are sorted once instead of each
  // finding its own place. label_error_count is left to the caller, who knows where the
  // malformed lines stood among the labels.
  void store_labels(LabelBatch& batch);
  // Destroys every label (a load that replaces the list).
  void clear();

  bool empty() const { return labels_.empty(); }
  std::size_t size() const { return labels_.size(); }
  const_iterator begin() const { return labels_.begin(); }
  const_iterator end() const { return labels_.end(); }
  // The first label at or above khz.
  const_iterator lower_bound(double khz) const { return labels_.lower_bound(khz); }
  const_iterator find(double khz) const { return labels_.find(khz); }
  // Grows whenever the list is emptied, so a kept position can tell it is gone.
  std::uint64_t generation() const { return generation_; }

  // Malformed lines read since a database file was last opened; 1 before any was read.
  // Marks are drawn on the dial only while it is 0.
  int label_error_count = 1;

 private:
  Labels labels_;
  std::uint64_t generation_ = 0;
};

}  // namespace meridan
