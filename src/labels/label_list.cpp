// The label list, kept in a sorted map so that storing and range look-ups stay logarithmic.
#include "labels/label_list.h"

#include <cmath>

namespace meridan {

void LabelList::store_label(std::string_view name, double khz) {
  if (std::isnan(khz)) return;  // has no place in an ordered list
  if (labels_.empty()) label_error_count = 0;
  labels_.insert_or_assign(khz, std::string(name));
}

void LabelList::clear() {
  labels_.clear();
  ++generation_;
}

}  // namespace meridan
