// Helpers shared by the label tests: the list as data, and the scratch directory and files.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "labels/label_list.h"
#include "support/scratch_directory.h"

namespace meridan::test {

using Labels = std::vector<std::pair<double, std::string>>;

inline Labels labels_of(const LabelList& list) {
  return Labels(list.begin(), list.end());
}

using testing::read_file;
using testing::ScratchDirectory;
using testing::write_file;

}  // namespace meridan::test
