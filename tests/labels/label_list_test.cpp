// The label list's order, renaming at an existing frequency and its error count.
#include "labels/label_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "label_test_support.h"

namespace meridan {
namespace {

using test::Labels;
using test::labels_of;

TEST(LabelList, KeepsAscendingOrderWhereverALabelGoes) {
  LabelList list;
  list.store_label("B", 100);
  list.store_label("D", 300);
  list.store_label("C", 200);
  EXPECT_EQ(labels_of(list), (Labels{{100, "B"}, {200, "C"}, {300, "D"}}));
  list.store_label("A", 50);
  list.store_label("E", 400);
  EXPECT_EQ(labels_of(list), (Labels{{50, "A"}, {100, "B"}, {200, "C"}, {300, "D"}, {400, "E"}}));
}

TEST(LabelList, ASecondLabelAtAFrequencyRenamesTheOne) {
  struct Case {
    Labels before;
    double khz;
    Labels after;
  };
  const Case cases[] = {
      {{{7100, "OLD"}}, 7100, {{7100, "NEW"}}},                                   // alone
      {{{1, "OLD"}, {2, "b"}, {3, "c"}}, 1, {{1, "NEW"}, {2, "b"}, {3, "c"}}},    // first
      {{{1, "a"}, {2, "OLD"}, {3, "c"}}, 2, {{1, "a"}, {2, "NEW"}, {3, "c"}}},    // middle
      {{{1, "a"}, {2, "b"}, {3, "OLD"}}, 3, {{1, "a"}, {2, "b"}, {3, "NEW"}}},    // last
      {{{1, "a"}, {2.000001, "b"}}, 2, {{1, "a"}, {2, "NEW"}, {2.000001, "b"}}},  // exact only
  };
  for (const Case& c : cases) {
    LabelList list;
    for (const auto& [khz, name] : c.before) list.store_label(name, khz);
    list.store_label("NEW", c.khz);
    EXPECT_EQ(labels_of(list), c.after);
  }
}

TEST(LabelList, LongNamesAreKeptWhole) {
  LabelList list;
  list.store_label("A NAME LONGER THAN NINE", 9500);
  EXPECT_EQ(list.begin()->second, "A NAME LONGER THAN NINE");
}

TEST(LabelList, StoringIntoAnEmptyListClearsTheErrorCount) {
  LabelList list;
  EXPECT_EQ(list.label_error_count, 1);  // nothing read yet
  list.store_label("A", 100);
  EXPECT_EQ(list.label_error_count, 0);
  // The reset belongs to the step from empty to not empty, so a later store must leave this count
  // alone.
  list.label_error_count = 3;
  list.store_label("B", 200);  // not into an empty list
  EXPECT_EQ(list.label_error_count, 3);
}

// Stores in any order, renames, 0 beside -0, negative frequencies and looks between the
// stores (which put the waiting labels in their places) against a sorted map, whose
// insert_or_assign keeps the first key of a frequency and the last name.
TEST(LabelList, EndsAsASortedMapWouldWhateverTheOrder) {
  std::mt19937 random(29);
  for (int round = 0; round < 200; ++round) {
    LabelList list;
    std::map<double, std::string> model;
    const int stores = static_cast<int>(random() % 300);
    for (int i = 0; i < stores; ++i) {
      const auto pick = random() % 50;
      // These are 60 frequencies from -3 to 11.75 in steps of 0.25, which a double holds exactly,
      // so up to 299 stores in a round often meet the same key again.
      double khz = static_cast<double>(random() % 60) * 0.25 - 3.0;
      // -0.0 equals 0.0 as a key, so whichever is stored first must stay the key and the other
      // only renames it.
      if (pick == 0) khz = -0.0;
      if (pick == 1) khz = 0.0;
      const std::string name = std::to_string(random() % 1000);
      list.store_label(name, khz);
      model.insert_or_assign(khz, name);
      // About one store in 50 is followed by this look, so many labels can be waiting when it
      // comes, and more stores may follow it. The frequency just stored must be there with its
      // last name.
      if (pick == 2) {
        const auto found = list.find(khz);
        ASSERT_NE(found, list.end());
        EXPECT_EQ(found->second, name);
      }
      // A frequency stored twice while waiting must count once, as it does in the map.
      if (pick == 3) {
        EXPECT_EQ(list.size(), model.size());
      }
    }
    // The sign is compared apart, since -0.0 == 0.0 would let a wrong key pass.
    std::vector<std::tuple<double, bool, std::string>> got;
    std::vector<std::tuple<double, bool, std::string>> want;
    for (const auto& [khz, name] : list) got.emplace_back(khz, std::signbit(khz), name);
    for (const auto& [khz, name] : model) want.emplace_back(khz, std::signbit(khz), name);
    ASSERT_EQ(got, want) << "round " << round;
    // Probes run from -3.5 to 12.25, so some fall below the first label and some past the last,
    // where both bounds must be end.
    const double probe = static_cast<double>(random() % 64) * 0.25 - 3.5;
    const auto bound = list.lower_bound(probe);
    const auto model_bound = model.lower_bound(probe);
    // A difference must stop the test here: both bounds are dereferenced below, and end may not
    // be.
    ASSERT_EQ(bound == list.end(), model_bound == model.end());
    if (bound != list.end()) {
      EXPECT_EQ(bound->first, model_bound->first);
    }
  }
}

}  // namespace
}  // namespace meridan
