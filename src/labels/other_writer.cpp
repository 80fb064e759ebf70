// Keeping the labels another writer added to an hour file.
#include "labels/other_writer.h"

#include "labels/label_text.h"

namespace meridan {

// Walks the labels of now against those of read and of ours; a label missing from now is not
// walked, so it stays in ours.
int take_labels_added_elsewhere(const std::optional<std::string>& read, const std::string& now,
                                LabelList& ours) {
  if (read && *read == now) return 0;
  const LabelList before = read ? labels_of_text(*read) : LabelList{};
  const LabelList after = labels_of_text(now);
  int taken = 0;
  for (const auto& [khz, name] : after) {
    const auto was = before.find(khz);
    const bool changed_there = was == before.end() || was->second != name;
    if (!changed_there) continue;
    const auto mine = ours.find(khz);
    // With A in read and B in now at one frequency, ours holding C keeps C, while ours still
    // holding A takes B.
    const bool changed_here =
        mine != ours.end() && (was == before.end() || was->second != mine->second);
    if (changed_here || (mine != ours.end() && mine->second == name)) continue;
    ours.store_label(name, khz);
    ++taken;
  }
  return taken;
}

}  // namespace meridan
