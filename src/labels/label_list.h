// The station labels of the current database: ascending by frequency, one label per exact
// frequency, the later name winning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace meridan {

class LabelList;

// Takes a file's labels in the order they are read and stores them in the list with the
// result store_label called for each would have, names, keys and order alike. While they
// come in ascending order each goes straight to the end of the list; from the first one out
// of order on they wait at its end and, at finish(), are sorted once and put in their places.
class LabelBatch {
 public:
  explicit LabelBatch(LabelList& list) : list_(list) {}
  ~LabelBatch() { finish(); }
  LabelBatch(const LabelBatch&) = delete;
  LabelBatch& operator=(const LabelBatch&) = delete;

  // Takes one label; false (and nothing taken) for a frequency that is not a number, which
  // has no place in an ordered list. The error count is left to the caller, who knows where
  // the malformed lines stood among the labels.
  bool add(std::string name, double khz);
  // Stores the labels gathered so far; the list is complete once this returns.
  void finish();
  // The labels taken.
  std::size_t size() const { return taken_; }

 private:
  LabelList& list_;
  std::size_t taken_ = 0;
};

// One flat array sorted by frequency: a label costs its record and nothing more, and the
// labels between two frequencies are found by two bound searches. Labels stored out of order
// wait at the end of the array, in the order stored, until the list is next looked at; then
// they are sorted once and put in their places, so that storing many in any order stays
// n log n.
class LabelList {
 public:
  using Label = std::pair<double, std::string>;  // frequency in kHz, name
  using Labels = std::vector<Label>;
  using const_iterator = Labels::const_iterator;

  // Puts one label into the list; a label at an existing frequency renames it. Storing into
  // an empty list sets label_error_count to 0. A frequency that is not a number is ignored.
  void store_label(std::string_view name, double khz);
  // Destroys every label (a load that replaces the list).
  void clear();

  bool empty() const { return labels_.empty(); }
  std::size_t size() const {
    settle();
    return labels_.size();
  }
  const_iterator begin() const {
    settle();
    return labels_.begin();
  }
  const_iterator end() const {
    settle();
    return labels_.end();
  }
  // The first label at or above khz.
  const_iterator lower_bound(double khz) const;
  const_iterator find(double khz) const;
  // Grows whenever the list is emptied, so a kept position can tell it is gone.
  std::uint64_t generation() const { return generation_; }
  // The list was emptied and filled again with what it held (a reload that found the files
  // unchanged): kept positions are let go as after any reload.
  void mark_reloaded() { ++generation_; }
  // Grows with every change to the labels, so a caller can tell the list still holds what it
  // held when it looked.
  std::uint64_t revision() const { return revision_; }

  // Malformed lines read since a database file was last opened; 1 before any was read.
  // Marks are drawn on the dial only while it is 0.
  int label_error_count = 1;

 private:
  friend class LabelBatch;
  // Appends a label that is a number: in its place when it is above every label and none
  // waits, else to wait at the end.
  void append(std::string&& name, double khz);
  void settle() const {
    if (in_place_ < labels_.size()) place_waiting();
  }
  void place_waiting() const;

  // labels_[0, in_place_) ascend, one a frequency; the rest wait in the order stored. Looking
  // at the list (a const act) puts them in their places, which changes nothing it shows.
  mutable Labels labels_;
  mutable std::size_t in_place_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace meridan
