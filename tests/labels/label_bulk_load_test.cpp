// Reading a file stores its labels in one sorted batch: the list must end exactly as storing
// each label as it is read would leave it, names, keys, order and error count alike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "label_test_support.h"
#include "labels/label_files.h"
#include "labels/label_line.h"

namespace meridan {
namespace {

using test::write_file;

// The way files were read before the batch: every label stored the moment its line is read.
void load_one_by_one(LabelList& list, const std::string& path, LoadMode mode) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  list.label_error_count = 0;
  if (mode == LoadMode::replace) list.clear();
  const auto on_line = [&list](std::string_view line) {
    if (const auto label = parse_label_line(line)) {
      list.store_label(label->name, label->khz);
    } else {
      ++list.label_error_count;
    }
  };
  LabelLineSplitter splitter;
  std::array<char, 4096> buffer;
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    splitter.feed(std::string_view(buffer.data(), got), on_line);
  }
  splitter.finish(on_line);
  std::fclose(file);
}

// The hour file, then the common file, as selecting a database reads them.
void select_one_by_one(LabelList& list, const std::string& hour_file) {
  load_one_by_one(list, hour_file, LoadMode::replace);
  load_one_by_one(list, std::string(kCommonFileName), LoadMode::append);
}

// The list as data, with the sign of each key (0 and -0 are one frequency; the first read
// stays the key).
struct Seen {
  std::vector<std::tuple<double, bool, std::string>> labels;
  int errors = 0;
  bool operator==(const Seen&) const = default;
};

Seen seen(const LabelList& list) {
  Seen s;
  for (const auto& [khz, name] : list) s.labels.emplace_back(khz, std::signbit(khz), name);
  s.errors = list.label_error_count;
  return s;
}

void PrintTo(const Seen& s, std::ostream* out) {
  *out << s.labels.size() << " labels, " << s.errors << " malformed:";
  for (const auto& [khz, negative, name] : s.labels) {
    *out << ' ' << (negative ? "-" : "") << khz << "=\"" << name << '"';
  }
}

class LabelBulkLoad : public test::ScratchDirectory {};

TEST_F(LabelBulkLoad, GivesTheListStoringOneByOneGives) {
  struct Case {
    const char* what;
    std::string hour;  // "" for no hour file
    std::string common;
  };
  const Case cases[] = {
      {"repeats and renames", "300 \"C\"\n100 \"A\"\n300 \"C2\"\n100 \"A2\"\n100 \"A3\"\n",
       "200 \"B\"\n"},
      {"the common file's labels win", "100 \"HOUR\"\n200 \"H2\"\n", "100 \"COMMON\"\n50 \"X\"\n"},
      {"empty names rename and are renamed", "100 \"\"\n200 \"B\"\n200 \"\"\n", "100 \"A\"\n"},
      {"malformed lines before the first label are forgotten", "junk\n\n100 \"A\"\nbad\n",
       "also bad\n"},
      {"malformed lines in an empty hour file count", "junk\nmore\n", "100 \"A\"\nbad\n"},
      {"no hour file", "", "300 \"C\"\n100 \"A\"\n100 \"A2\"\n"},
      {"zero and minus zero are one frequency", "-0 \"NEG\"\n0 \"POS\"\n", "0.0 \"C\"\n-0 \"D\"\n"},
      {"not a number is passed over", "nan \"N\"\n100 \"A\"\n", "nan \"M\"\n"},
      {"only malformed lines", "x\n", "y\n"},
      {"ascending as Save DB writes", "100.000000\t\"A\"\r\n200.000000\t\"B\"\r\n", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("dband1.mrd");
    if (!c.hour.empty()) write_file("dband1.mrd", c.hour);
    write_file(std::string(kCommonFileName), c.common);
    LabelDatabase bulk;
    bulk.list.store_label("LEFT OVER", 1);  // replaced by the hour file when there is one
    select_database(bulk, "", 1);
    LabelList reference;
    reference.store_label("LEFT OVER", 1);
    select_one_by_one(reference, "dband1.mrd");
    EXPECT_EQ(seen(bulk.list), seen(reference)) << c.what;
  }
}

// Random files with many repeats among few frequencies, empty names and malformed lines.
TEST_F(LabelBulkLoad, RandomFilesGiveTheSameListAsOneByOne) {
  std::mt19937 random(2024);
  const auto file_text = [&random](int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
      const auto pick = random() % 20;
      const double khz = static_cast<double>(random() % 40) * 0.5 - (pick == 0 ? 0.0 : 2.0);
      if (pick == 1) {
        text += "malformed\n";
      } else if (pick == 2) {
        text += label_file_line(khz, "");
      } else {
        text += label_file_line(khz, std::to_string(random() % 1000));
      }
    }
    return text;
  };
  for (int round = 0; round < 50; ++round) {
    write_file("dband2.mrd", file_text(static_cast<int>(random() % 200)));
    write_file(std::string(kCommonFileName), file_text(static_cast<int>(random() % 30)));
    LabelDatabase bulk;
    select_database(bulk, "", 2);
    LabelList reference;
    select_one_by_one(reference, "dband2.mrd");
    ASSERT_EQ(seen(bulk.list), seen(reference)) << "round " << round;
  }
}

TEST(LabelBatch, StoresIntoAFullListAsOneByOneWould) {
  LabelList bulk;
  LabelList reference;
  for (const double khz : {10.0, 20.0, 30.0, 40.0}) {
    bulk.store_label("OLD", khz);
    reference.store_label("OLD", khz);
  }
  // Ascending at first (straight to the end), then out of order (gathered), then ascending
  // again past everything, including a frequency gathered before.
  const std::vector<std::pair<double, std::string>> added = {
      {45, "E"}, {50, "F"}, {5, "A"},  {20, "B"}, {25, "C"}, {20, "B2"},
      {40, "D"}, {5, "A2"}, {60, "G"}, {70, "H"}, {60, "G2"}};
  {
    LabelBatch batch(bulk);
    for (const auto& [khz, name] : added) {
      EXPECT_TRUE(batch.add(name, khz));
      reference.store_label(name, khz);
    }
    EXPECT_FALSE(batch.add("N", std::nan("")));
    EXPECT_EQ(batch.size(), added.size());
    batch.finish();
    EXPECT_EQ(seen(bulk), seen(reference));
  }
  EXPECT_EQ(seen(bulk), seen(reference));  // nothing more at the end of the batch
}

}  // namespace
}  // namespace meridan
