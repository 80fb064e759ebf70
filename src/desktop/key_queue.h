// Keys typed for the prompts, kept from the moment they are typed until a prompt takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace meridan {

// Printable ASCII characters, kBackspace, kEnter and kEscape, in the order typed, each with
// the time it was typed (milliseconds of the window system's clock). Like a keyboard buffer
// it holds a few keys; when it is full the oldest key makes room.
class KeyQueue {
 public:
  static constexpr char kBackspace = '\b';
  static constexpr char kEnter = '\r';
  static constexpr char kEscape = '\x1b';
  static constexpr std::size_t kCapacity = 15;
  // How long before a prompt opens a key may have been typed and still belong to it: what a
  // fast typist types between the click and the prompt's appearance.
  static constexpr std::uint32_t kTypeAheadMs = 500;

  // The keys that never reach a prompt (function keys, arrows, Tab) are queued as control
  // characters of their own; these are the others.
  static constexpr bool is_text(char key) {
    return key >= ' ' || key == kBackspace || key == kEnter || key == kEscape;
  }

  void push(char key, std::uint32_t at_ms) {
    if (keys_.size() == kCapacity) keys_.pop_front();
    keys_.push_back({key, at_ms});
  }
  std::optional<char> pop() {
    if (keys_.empty()) return std::nullopt;
    const char key = keys_.front().key;
    keys_.pop_front();
    return key;
  }
  // The oldest key that is not a text key, taken out of the queue; the text keys stay.
  std::optional<char> take_command() {
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
      if (!is_text(it->key)) {
        const char key = it->key;
        keys_.erase(it);
        return key;
      }
    }
    return std::nullopt;
  }
  // A prompt opens at now_ms: keys typed up to a line's end (Enter or Escape), or longer ago
  // than kTypeAheadMs, were typed into the window with no prompt open and are not for it.
  void drop_stale(std::uint32_t now_ms) {
    for (std::size_t i = keys_.size(); i > 0; --i) {
      const Key& key = keys_[i - 1];
      if (key.key == kEnter || key.key == kEscape) {
        keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    while (!keys_.empty() && now_ms - keys_.front().at_ms > kTypeAheadMs) keys_.pop_front();
  }

 private:
  struct Key {
    char key;
    std::uint32_t at_ms;
  };
  std::deque<Key> keys_;
};

}  // namespace meridan
