// Keys typed for the prompts, kept from the moment they are typed until a prompt takes them.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

namespace meridan {

// Printable ASCII characters, kBackspace and kEnter, in the order typed. Like a keyboard
// buffer it holds a few keys typed ahead of a prompt and drops keys beyond that.
class KeyQueue {
 public:
  static constexpr char kBackspace = '\b';
  static constexpr char kEnter = '\r';
  static constexpr std::size_t kCapacity = 15;

  void push(char key) {
    if (keys_.size() < kCapacity) keys_.push_back(key);
  }
  std::optional<char> pop() {
    if (keys_.empty()) return std::nullopt;
    const char key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<char> keys_;
};

}  // namespace meridan
