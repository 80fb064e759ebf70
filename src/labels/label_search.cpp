// Name search over the label list, with the position SRCH NEXT goes on from.
#include "labels/label_search.h"

#include "labels/label_line.h"

namespace meridan {

namespace {

void report_none(MessageSink& messages, const std::string& key) {
  messages.show({"No occurrences of " + key, MessageTone::in_force});
}

// Walks [from, to) for a label whose capitalised name is key.
LabelList::const_iterator find_in(LabelList::const_iterator from, LabelList::const_iterator to,
                                  const std::string& key) {
  for (auto it = from; it != to; ++it) {
    if (search_key(it->second) == key) return it;
  }
  return to;
}

std::string remember(SearchState& state, const LabelList& list, LabelList::const_iterator match) {
  state.found = true;
  state.last_match_khz = match->first;
  state.list_generation = list.generation();
  return khz_text(match->first);
}

}  // namespace

std::string search_key(std::string_view name) {
  std::string key(name);
  for (char& ch : key) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return key;
}

std::optional<std::string> find_label(SearchState& state, const LabelList& list,
                                      std::string_view name, MessageSink& messages) {
  const std::string key = search_key(name);
  state.found = false;
  const auto match = find_in(list.begin(), list.end(), key);
  if (match == list.end()) {
    report_none(messages, key);
    return std::nullopt;
  }
  return remember(state, list, match);
}

std::optional<std::string> find_next_label(SearchState& state, const LabelList& list,
                                           std::string_view name, MessageSink& messages) {
  const std::string key = search_key(name);
  if (!state.found) {
    report_none(messages, key);
    return std::nullopt;
  }
  // After the last match to the end, then from the first label up to and including it. When
  // the list was replaced since, the last match is gone and the walk is the whole list.
  auto after = list.begin();
  if (state.list_generation == list.generation()) {
    after = list.lower_bound(state.last_match_khz);
    if (after != list.end() && after->first == state.last_match_khz) ++after;
  }
  auto match = find_in(after, list.end(), key);
  if (match == list.end()) {
    match = find_in(list.begin(), after, key);
    if (match == after) match = list.end();
  }
  if (match == list.end()) {
    state.found = false;
    report_none(messages, key);
    return std::nullopt;
  }
  return remember(state, list, match);
}

}  // namespace meridan
