// Parsing one label line, cutting a file into lines, and the written line format.
#include "labels/label_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridan {
namespace {

using namespace std::string_literals;

TEST(ParseLabelLine, MalformedLinesGiveNoLabel) {
  const std::string lines[] = {
      ""s,
      "\n"s,
      "   \t\n"s,
      "9500\n"s,
      "9500   \t"s,
      "9500 BBC\"\n"s,
      "9500\"BBC\"\n"s,  // the quote is part of the frequency token
  };
  for (const std::string& line : lines) EXPECT_FALSE(parse_label_line(line)) << line;
}

TEST(ParseLabelLine, ReadsLeniently) {
  struct Case {
    std::string line;
    double khz;
    std::string name;
  };
  const Case cases[] = {
      {"100.000000\t\"ABC\"\n", 100.0, "ABC"},
      {"  \t 9500.5 \t  \"BBC WS\"  trailing text \"more\"\n", 9500.5, "BBC WS"},
      {"xyz \"NOFREQ\"\n", 0.0, "NOFREQ"},
      {"7.25kHz \"PART\"\n", 7.25, "PART"},
      {"6000 \"\"\n", 6000.0, ""},
      {"6000 \"A NAME LONGER THAN NINE\"\n", 6000.0, "A NAME LONGER THAN NINE"},
      {"6000 \"NOCLOSE\n", 6000.0, "NOCLOSE"},
      {"6000 \"NOCLOSE\r\n", 6000.0, "NOCLOSE"},
      {"6000 \"NOCLOSE", 6000.0, "NOCLOSE"},
      {"6000 \"A\0B\"\n"s, 6000.0, "A\0B"s},
  };
  for (const Case& c : cases) {
    const auto label = parse_label_line(c.line);
    ASSERT_TRUE(label) << c.line;
    EXPECT_EQ(label->khz, c.khz) << c.line;
    EXPECT_EQ(label->name, c.name) << c.line;
  }
}

std::vector<std::string> split(const std::string& bytes, std::size_t chunk) {
  std::vector<std::string> lines;
  const auto on_line = [&lines](std::string_view line) { lines.emplace_back(line); };
  LabelLineSplitter splitter;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    splitter.feed(std::string_view(bytes).substr(at, chunk), on_line);
  }
  splitter.finish(on_line);
  return lines;
}

TEST(LabelLineSplitter, CutsLinesAsTheyAreRead) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const std::string x77(77, 'x');
  const std::string x78(78, 'x');
  const Case cases[] = {
      {"a\r\nb\nc", {"a\n", "b\n", "c"}},
      {"a\rb\r\n\r", {"a\rb\n", "\r"}},  // a lone CR is a character
      {"\0\0\n"s, {"\0\0\n"s}},
      {x77 + "\r\n", {x77 + "\n"}},  // the LF is the 78th character
      {x78 + "\r\n", {x78, "\n"}},   // the line end reads as a line of its own
      {x78 + x78 + "yz\n", {x78, x78, "yz\n"}},
  };
  for (const Case& c : cases) {
    // The result must not depend on where the reads happen to cut the stream.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      EXPECT_EQ(split(c.bytes, chunk), c.lines) << c.bytes << " in pieces of " << chunk;
    }
  }
}

TEST(LabelFileLine, IsFrequencyTabQuotedNameCrLf) {
  EXPECT_EQ(label_file_line(100, "ABC"), "100.000000\t\"ABC\"\r\n");
  EXPECT_EQ(label_file_line(14000.1234567, "X Y"), "14000.123457\t\"X Y\"\r\n");
  EXPECT_EQ(khz_text(1e300).size(), 301u + 7u);  // no fixed buffer to overflow
}

}  // namespace
}  // namespace meridan
