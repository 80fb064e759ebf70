// The rule every writer of an hour file follows, so that none deletes what another added: the
// labels put into the file since this writer read it are kept, its own win where both changed.
#pragma once

#include <optional>
#include <string>

#include "labels/label_list.h"

namespace meridan {

// Takes into `ours` each label of `now` (the file as it is on disk) that is new or renamed
// since `read` (the file as this writer read it; nullopt when there was none), unless ours
// changed that frequency too. Returns how many labels were taken.
int take_labels_added_elsewhere(const std::optional<std::string>& read, const std::string& now,
                                LabelList& ours);

}  // namespace meridan
