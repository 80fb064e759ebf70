// SEARCH and SRCH NEXT over the label list.
#include "labels/label_search.h"

#include <gtest/gtest.h>

#include <string>

#include "label_test_support.h"
#include "screen/layout.h"
#include "screen/message_line.h"

namespace meridan {
namespace {

class LabelSearch : public ::testing::Test {
 protected:
  std::string message() const {
    std::string text;
    for (int column = kMessageColumn; column <= kTextColumns; ++column) {
      text += surface.text_cell(kMessageRow, column);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::optional<std::string> search(std::string_view name) {
    return find_label(state, list, name, messages);
  }
  std::optional<std::string> next(std::string_view name) {
    return find_next_label(state, list, name, messages);
  }

  LabelList list;
  SearchState state;
  Surface surface;
  MessageLine messages{surface};
};

TEST_F(LabelSearch, MatchesWholeNamesIgnoringTheCaseOfLetters) {
  for (const char* name : {"ABC", "Abc", "abc"}) {
    list = LabelList();
    list.store_label("AB", 100);
    list.store_label("ABCD", 200);
    list.store_label("abc ", 300);
    list.store_label(name, 9500.5);
    EXPECT_EQ(search("abc"), "9500.500000") << name;
  }
  list = LabelList();
  list.store_label("\xE4X", 100);  // only a to z change case
  EXPECT_EQ(search("\xC4x"), std::nullopt);
}

TEST_F(LabelSearch, NothingFoundShowsTheCapitalisedKey) {
  surface.set_text_colour(12);
  EXPECT_EQ(search("abc"), std::nullopt);  // an empty list
  EXPECT_EQ(message(), "No occurrences of ABC");
  EXPECT_EQ(surface.text_colour(), 12);
  list.store_label("ABCD", 100);
  EXPECT_EQ(search("xyz"), std::nullopt);
  EXPECT_EQ(message(), "No occurrences of XYZ");
}

TEST_F(LabelSearch, NextStepsRoundThroughLabelsOfTheName) {
  list.store_label("X", 700);
  list.store_label("Y", 800);
  list.store_label("x", 900);
  EXPECT_EQ(search("X"), "700.000000");
  EXPECT_EQ(next("X"), "900.000000");
  EXPECT_EQ(next("X"), "700.000000");
  EXPECT_EQ(next("x"), "900.000000");
  // Another name goes on after the last match, round to the start.
  EXPECT_EQ(next("Y"), "800.000000");
  EXPECT_EQ(next("Y"), "800.000000");  // the only one is found again
}

TEST_F(LabelSearch, NextWithNothingFoundReportsAtOnce) {
  list.store_label("X", 700);
  EXPECT_EQ(next("x"), std::nullopt);  // before any search
  EXPECT_EQ(message(), "No occurrences of X");
  EXPECT_EQ(search("X"), "700.000000");
  EXPECT_EQ(next("Z"), std::nullopt);  // a full pass found nothing
  EXPECT_EQ(message(), "No occurrences of Z");
  EXPECT_EQ(next("X"), std::nullopt);  // and the next one does not search
  EXPECT_FALSE(search("Q"));
  EXPECT_EQ(next("X"), std::nullopt);
}

TEST_F(LabelSearch, StoringDoesNotMoveTheSearch) {
  list.store_label("X", 700);
  list.store_label("X", 900);
  EXPECT_EQ(search("X"), "700.000000");
  list.store_label("X", 800);
  list.store_label("X", 600);
  EXPECT_EQ(next("X"), "800.000000");
}

TEST_F(LabelSearch, NextAfterAReplacingLoadStartsAtTheFirstLabel) {
  for (double khz : {700.0, 800.0, 900.0}) list.store_label("X", khz);
  EXPECT_EQ(search("X"), "700.000000");
  EXPECT_EQ(next("X"), "800.000000");
  // A replacing load with a label at the old match's frequency: the walk must not go on
  // from there.
  list.clear();
  for (double khz : {100.0, 800.0, 900.0}) list.store_label("X", khz);
  EXPECT_EQ(next("X"), "100.000000");
  EXPECT_EQ(next("X"), "800.000000");
}

}  // namespace
}  // namespace meridan
