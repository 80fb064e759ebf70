// Taking the oldest entry of an input queue (keys, presses), as the platforms hand them out.
#pragma once

#include <deque>
#include <optional>
#include <utility>

namespace meridan {

// The queue's first entry, taken out of it; nothing when it is empty.
template <typename T>
std::optional<T> take_front(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T first = std::move(queue.front());
  queue.pop_front();
  return first;
}

}  // namespace meridan
