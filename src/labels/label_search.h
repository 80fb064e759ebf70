// Finding a label by its name for the SEARCH and SRCH NEXT function keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "labels/label_list.h"
#include "platform/message_sink.h"

namespace meridan {

// Kept between SEARCH and SRCH NEXT. The last match is held by its frequency and the list
// generation it was found in: labels are only ever removed all at once, so within one
// generation the frequency still names that label.
struct SearchState {
  bool found = false;
  double last_match_khz = 0.0;
  std::uint64_t list_generation = 0;
};

// The name with a to z turned to capitals, nothing else changed.
std::string search_key(std::string_view name);

// SEARCH: the first label, in ascending frequency, whose whole name equals name ignoring the
// case of a to z. Returns its frequency as "%f" text, or reports "No occurrences of <KEY>" in
// the text colour in force and returns nothing.
std::optional<std::string> find_label(SearchState& state, const LabelList& list,
                                      std::string_view name, MessageSink& messages);

// SRCH NEXT: the next label of that name after the last match, going round through the first
// label and back to the last match itself. When nothing was found last time, reports
// "No occurrences of <KEY>" at once without searching. When the list has been replaced since
// the last match, the walk starts at the first label.
std::optional<std::string> find_next_label(SearchState& state, const LabelList& list,
                                           std::string_view name, MessageSink& messages);

}  // namespace meridan
