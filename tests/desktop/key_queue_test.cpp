// The keys a prompt gets when it opens: what was typed just before it, never a line typed
// into the window earlier.
#include "desktop/key_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace meridan {
namespace {

struct Typed {
  const char* keys;
  std::uint32_t at_ms;  // when each key of the group was typed
};

TEST(KeyQueue, APromptKeepsOnlyWhatWasTypedForIt) {
  constexpr struct {
    const char* what;
    Typed typed[2];
    std::uint32_t opens_at_ms;
    const char* kept;
  } kCases[] = {
      {"a stray line ended with Enter", {{"9410\r", 1000}, {"", 0}}, 1100, ""},
      {"a stray line, then a fast typist's first keys",
       {{"9410\r", 1000}, {"71", 1050}},
       1100,
       "71"},
      {"keys typed long before", {{"9410", 1000}, {"", 0}}, 5000, ""},
      {"keys typed in the moment before", {{"7100", 4700}, {"", 0}}, 5000, "7100"},
      {"a line left with Escape", {{"12\x1b", 4900}, {"3", 4950}}, 5000, "3"},
  };
  for (const auto& c : kCases) {
    KeyQueue queue;
    for (const Typed& group : c.typed) {
      for (const char* k = group.keys; *k != '\0'; ++k) queue.push(*k, group.at_ms);
    }
    queue.drop_stale(c.opens_at_ms);
    std::string kept;
    while (const auto key = queue.pop()) kept += *key;
    EXPECT_EQ(kept, c.kept) << c.what;
  }
}

TEST(KeyQueue, AFullQueueKeepsTheNewestKeys) {
  KeyQueue queue;
  for (char c = 'a'; c < 'a' + 20; ++c) queue.push(c, 0);
  std::string kept;
  while (const auto key = queue.pop()) kept += *key;
  EXPECT_EQ(kept, "fghijklmnopqrst");
}

}  // namespace
}  // namespace meridan
