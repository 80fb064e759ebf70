// The one reader and the one writer of a label file's text.
#include "labels/label_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label_test_support.h"

namespace meridan {
namespace {

using test::Labels;
using test::labels_of;

TEST(LabelText, ReaderGivesEveryLineWithItsLabelWhateverThePiecesAre) {
  // The last line has no line end, so only finish can hand it over.
  const std::string text = "100 \"A\"\r\n\r\nnoquote\n200 \"B\"";
  // Pieces of 1 split a CR from its LF, pieces of 3 cut inside lines and 1000 takes the whole text
  // at once.
  for (std::size_t piece : {1u, 3u, 1000u}) {
    std::vector<std::pair<std::string, bool>> lines;
    const auto on_line = [&lines](std::string_view line, const std::optional<ParsedLabel>& label) {
      lines.emplace_back(line, label.has_value());
    };
    LabelFileReader reader;
    for (std::size_t at = 0; at < text.size(); at += piece) {
      reader.feed(std::string_view(text).substr(at, piece), on_line);
    }
    reader.finish(on_line);
    EXPECT_EQ(lines,
              (std::vector<std::pair<std::string, bool>>{
                  {"100 \"A\"\n", true}, {"\n", false}, {"noquote\n", false}, {"200 \"B\"", true}}))
        << piece;
  }
}

TEST(LabelText, EveryLabelKeepsEmptyNamesAndWholeLines) {
  LabelList list;
  list.store_label("", 100);
  list.store_label(std::string(80, 'N'), 200);
  EXPECT_EQ(label_file_text(list, LabelsWritten::every_label),
            "100.000000\t\"\"\r\n200.000000\t\"" + std::string(80, 'N') + "\"\r\n");
}

TEST(LabelText, NamedThatFitSkipsTicksAndCutsNamesSoTheyReadBackWhole) {
  LabelList list;
  list.store_label("", 100);
  list.store_label(std::string(80, 'N'), 200);
  // 1e70 takes 71 digits, a point and 6 decimals, 78 characters in all, so no room is left for a
  // name and the label is left out.
  list.store_label("FAR", 1e70);
  const std::string text = label_file_text(list, LabelsWritten::named_that_fit);
  // "200.000000" and the frame of four leave 64 characters of the 78.
  EXPECT_EQ(text, "200.000000\t\"" + std::string(64, 'N') + "\"\r\n");
  // Written whole, the line would be cut at 78 characters on reading: a name of 66 N with no
  // closing quote, then a malformed rest.
  EXPECT_EQ(labels_of(labels_of_text(text)), (Labels{{200, std::string(64, 'N')}}));
}

}  // namespace
}  // namespace meridan
