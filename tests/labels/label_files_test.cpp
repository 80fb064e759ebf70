// Database file names, reading files into the list, selecting a database and Save DB.
#include "labels/label_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include "label_test_support.h"
#include "screen/layout.h"
#include "screen/message_line.h"

namespace meridan {
namespace {

using namespace std::string_literals;
using test::Labels;
using test::labels_of;
using test::read_file;
using test::write_file;

TEST(HourFileName, DropsTheDriveAndTurnsBackslashes) {
  struct Case {
    std::string datapath;
    int k;
    std::string name;
  };
  // A drive goes together with the slash after it, so "c:\meridan" becomes the relative "meridan",
  // while the leading slash of "/srv/labels" has no drive before it and stays.
  const Case cases[] = {
      {"c:\\meridan", 7, "meridan/dband7.mrd"},
      {"C:\\radio\\labels", 0, "radio/labels/dband0.mrd"},
      {"meridan", 23, "meridan/dband23.mrd"},
      {"c:\\", 14, "dband14.mrd"},  // the drive's root is the current directory
      {"/srv/labels", 3, "/srv/labels/dband3.mrd"},
  };
  for (const Case& c : cases) EXPECT_EQ(hour_file_name(c.datapath, c.k), c.name) << c.datapath;
  EXPECT_EQ(data_directory("c:\\meridan"), "meridan");
}

// The paths in these tests are relative, as the data directory is once its drive is dropped.
// messages is built from surface, so surface must stay declared before it: members are initialised
// in declaration order.
class LabelFiles : public test::ScratchDirectory {
 protected:
  void make_data_directory() { std::filesystem::create_directory("meridan"); }
  LabelDatabase database;
  Surface surface;
  MessageLine messages{surface};
};

TEST_F(LabelFiles, ReadsLinesAndCountsMalformedOnes) {
  // Six lines, three of them malformed: the empty one, 9500 with no name and 200 with no opening
  // quote. All three come after the first label, because storing into an empty list sets the count
  // back to 0.
  write_file("a.mrd", "300 \"C\"\r\n100\t\"A\"\r\n\r\n9500\r\n 200 NOQUOTE\n200 \"B\" x\n");
  load_label_file(database.list, "a.mrd", LoadMode::replace);
  EXPECT_EQ(labels_of(database.list), (Labels{{100, "A"}, {200, "B"}, {300, "C"}}));
  EXPECT_EQ(database.list.label_error_count, 3);
}

TEST_F(LabelFiles, ReplacingEmptiesTheListAndAppendingAddsRenamingAtTheSameFrequency) {
  write_file("one.mrd", "100 \"A\"\n200 \"B\"\n");
  write_file("two.mrd", "200 \"B2\"\n300 \"C\"\n300 \"C2\"\n");
  load_label_file(database.list, "one.mrd", LoadMode::replace);
  const auto generation = database.list.generation();
  load_label_file(database.list, "two.mrd", LoadMode::append);
  EXPECT_EQ(labels_of(database.list), (Labels{{100, "A"}, {200, "B2"}, {300, "C2"}}));
  // Appending renamed 200 and added 300, yet the generation stands: it changes when the list is
  // replaced, as the load below shows.
  EXPECT_EQ(database.list.generation(), generation);
  load_label_file(database.list, "one.mrd", LoadMode::replace);
  EXPECT_EQ(labels_of(database.list), (Labels{{100, "A"}, {200, "B"}}));
  EXPECT_NE(database.list.generation(), generation);
}

TEST_F(LabelFiles, AFileThatCannotBeOpenedChangesNothing) {
  // On Linux a directory opens for reading and only the read fails, so a successful open is not
  // yet a reason to clear the list.
  std::filesystem::create_directory("adir.mrd");
  database.list.store_label("OLD", 100);
  database.list.label_error_count = 2;
  for (const char* path : {"missing.mrd", "adir.mrd"}) {
    for (const LoadMode mode : {LoadMode::replace, LoadMode::append}) {
      load_label_file(database.list, path, mode);
      EXPECT_EQ(labels_of(database.list), (Labels{{100, "OLD"}})) << path;
      EXPECT_EQ(database.list.label_error_count, 2) << path;
    }
  }
}

TEST_F(LabelFiles, SurvivesJunkNulsAndHugeLines) {
  std::mt19937 random(7);
  std::string junk(300000, '\0');
  for (char& ch : junk) ch = static_cast<char>(random() & 0xFF);
  // A 1 MB line with a label hidden at a 78-character boundary of it.
  std::string huge(78 * 13000, 'x');
  // The 12 characters replace 12, so the later pieces keep their boundaries. Position 468000 is a
  // multiple of 78, so the splitter starts a line there and the label is read; the x's after its
  // closing quote are ignored.
  huge.replace(78 * 6000, 12, "5000 \"HIDE\" ");
  // The newline after the junk starts the huge line afresh, and its 78-character pieces count from
  // there. The s suffix keeps the NUL inside the name; a plain literal would end at it.
  write_file("junk.mrd", junk + "\n" + huge + "\n600 \"A\0B\"\r\n"s);
  load_label_file(database.list, "junk.mrd", LoadMode::replace);
  // Of the 13000 pieces one is a label; the other 12999 and the line end left as a line of its own
  // make 13000 malformed lines, and the junk adds more.
  EXPECT_GT(database.list.label_error_count, 13000);
  EXPECT_EQ(database.list.find(5000)->second, "HIDE");
  EXPECT_EQ(database.list.find(600)->second, "A\0B"s);
}

TEST_F(LabelFiles, SelectDatabaseReadsTheHourFileThenTheCommonFile) {
  make_data_directory();
  write_file("meridan/dband7.mrd", "100 \"H7\"\n5000 \"WWV\"\n");
  write_file("cmnband.mrd", "5000 \"COMMON\"\n9000 \"C\"\n");
  select_database(database, "c:\\meridan", 7);
  EXPECT_EQ(database.current_database_file, "meridan/dband7.mrd");
  EXPECT_EQ(labels_of(database.list), (Labels{{100, "H7"}, {5000, "COMMON"}, {9000, "C"}}));

  // No hour file for 8: the old labels stay and the common file is added again.
  database.list.store_label("MARK", 7000);
  select_database(database, "c:\\meridan", 8);
  // The name changes although there is no such file, so a save now would write these labels to
  // hour 8's file.
  EXPECT_EQ(database.current_database_file, "meridan/dband8.mrd");
  EXPECT_EQ(labels_of(database.list),
            (Labels{{100, "H7"}, {5000, "COMMON"}, {7000, "MARK"}, {9000, "C"}}));

  // No common file: the list is what the hour file made.
  std::filesystem::remove("cmnband.mrd");
  // Replacing drops MARK and 9000 with the rest of the list, and 5000 gets back the hour file's
  // name, as no common file renames it now.
  select_database(database, "c:\\meridan", 7);
  EXPECT_EQ(labels_of(database.list), (Labels{{100, "H7"}, {5000, "WWV"}}));
}

TEST_F(LabelFiles, TheCommonFileDecidesWhetherMarksAreHidden) {
  make_data_directory();
  write_file("meridan/dband1.mrd", "100 \"A\"\nmalformed\n");
  write_file("cmnband.mrd", "200 \"B\"\n");
  select_database(database, "meridan", 1);
  EXPECT_EQ(database.list.label_error_count, 0);  // reset by opening the common file
  write_file("cmnband.mrd", "200 \"B\"\nmalformed\n");
  select_database(database, "meridan", 1);
  // One, not two: the hour file has a malformed line as well, but opening the common file set the
  // count back to 0.
  EXPECT_EQ(database.list.label_error_count, 1);
}

TEST_F(LabelFiles, SaveWritesNamedLabelsWithCrLfAndReadsBackTheSame) {
  make_data_directory();
  write_file("cmnband.mrd", "15000 \"COMMON\"\n");
  write_file("meridan/dband3.mrd", "old contents\n");
  select_database(database, "c:\\meridan", 3);
  database.list.store_label("ABC", 100);
  database.list.store_label("", 7100.5);
  // Six decimals are written, so this goes out as 9500.123457 and reads back as that value, not
  // the stored one.
  database.list.store_label("X", 9500.1234567);
  database.list.label_error_count = 5;

  ASSERT_TRUE(save_label_file(database, messages));
  EXPECT_EQ(database.list.label_error_count, 0);
  EXPECT_EQ(read_file("meridan/dband3.mrd"),
            "100.000000\t\"ABC\"\r\n9500.123457\t\"X\"\r\n15000.000000\t\"COMMON\"\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("meridan"), {}), 1);

  LabelDatabase again;
  select_database(again, "c:\\meridan", 3);
  EXPECT_EQ(labels_of(again.list), (Labels{{100, "ABC"}, {9500.123457, "X"}, {15000, "COMMON"}}));

  // An empty name at an existing frequency leaves the label out of the next save.
  again.list.store_label("", 100);
  ASSERT_TRUE(save_label_file(again, messages));
  EXPECT_EQ(read_file("meridan/dband3.mrd"), "9500.123457\t\"X\"\r\n15000.000000\t\"COMMON\"\r\n");
}

TEST_F(LabelFiles, AnEmptyListSavesAnEmptyFile) {
  make_data_directory();
  write_file("meridan/dband0.mrd", "100 \"A\"\n");
  database.current_database_file = "meridan/dband0.mrd";
  ASSERT_TRUE(save_label_file(database, messages));
  EXPECT_EQ(read_file("meridan/dband0.mrd"), "");
}

// The message goes over what the line shows, in red, without clearing it first.
void expect_save_message(const Surface& surface, const std::string& text) {
  EXPECT_EQ(surface.text_colour(), 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(surface.text_cell(kMessageRow, kMessageColumn + static_cast<int>(i)), text[i]);
  }
  // The caller must first fill the line with more '#' than the text is long: the longest text here
  // has 67 characters and the callers fill 70, so a '#' is left right after it unless the line was
  // cleared.
  EXPECT_EQ(surface.text_cell(kMessageRow, kMessageColumn + static_cast<int>(text.size())), '#');
}

TEST_F(LabelFiles, SaveMakesTheMissingDataDirectoryAndSaysSaved) {
  database.list.store_label("A", 100);
  database.list.label_error_count = 2;
  database.current_database_file = hour_file_name("c:\\meridan", 14);
  // These 37 characters are longer than the 26 of the success message, so without clearing their
  // tail would stay; the 40 columns read below cover both.
  show_message(surface, "Could not update meridan/dband14.mrd.");
  surface.set_text_colour(7);
  EXPECT_TRUE(save_label_file(database, messages));
  EXPECT_EQ(read_file("meridan/dband14.mrd"), "100.000000\t\"A\"\r\n");
  EXPECT_EQ(database.list.label_error_count, 0);
  // The line is cleared first: nothing of the earlier failure stays.
  std::string line;
  for (int column = kMessageColumn; column < kMessageColumn + 40; ++column) {
    line += surface.text_cell(kMessageRow, column);
  }
  EXPECT_EQ(line, "Saved meridan/dband14.mrd." + std::string(14, ' '));
  EXPECT_EQ(surface.text_colour(), 7);  // put back for the caller's drawing
}

TEST_F(LabelFiles, SaveMakesOnlyTheLastLevelOfTheDataDirectory) {
  database.list.store_label("A", 100);
  // Two levels are missing, no and no/meridan. Making only the last fails while its parent is
  // absent, and that is the reason the message gives.
  database.current_database_file = hour_file_name("c:\\no\\meridan", 14);
  show_message(surface, std::string(70, '#'));
  EXPECT_FALSE(save_label_file(database, messages));
  expect_save_message(surface,
                      "Could not update no/meridan/dband14.mrd. No such file or directory.");
  EXPECT_FALSE(std::filesystem::exists("no"));
  EXPECT_EQ(labels_of(database.list), (Labels{{100, "A"}}));
}

TEST_F(LabelFiles, AFailedSaveLeavesTheOldFileWhole) {
  make_data_directory();
  write_file("meridan/dband14.mrd", "100 \"OLD\"\r\n");
  ::chmod("meridan", 0555);
  if (::access("meridan", W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
  database.list.store_label("NEW", 200);
  database.current_database_file = "meridan/dband14.mrd";
  show_message(surface, std::string(70, '#'));
  EXPECT_FALSE(save_label_file(database, messages));
  expect_save_message(surface, "Could not update meridan/dband14.mrd. Permission denied.");
  EXPECT_EQ(read_file("meridan/dband14.mrd"), "100 \"OLD\"\r\n");
}

TEST_F(LabelFiles, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  // A file size limit makes the write fail part-way, whoever runs the test.
  make_data_directory();
  write_file("meridan/dband5.mrd", "100 \"OLD\"\r\n");
  // Each line takes 19 bytes: 11 for the frequency, a TAB, 5 for the quoted name and CR LF. The
  // file would be 19000 bytes, well past the limit of 4096.
  for (int i = 0; i < 1000; ++i) database.list.store_label("NEW", 1000 + i);
  database.current_database_file = "meridan/dband5.mrd";
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Only the soft limit is lowered; the hard one stays as it was, so the process may raise the
  // soft one again.
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  // The default action of SIGXFSZ ends the process. Ignored, the signal lets the write return an
  // error instead, so this must come before the limit is lowered.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Kept and checked only after the limit and the handler are back, since both hold for the whole
  // process, test output included.
  const Result<ReplaceStatus> saved = save_label_file(database, messages);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(read_file("meridan/dband5.mrd"), "100 \"OLD\"\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("meridan"), {}), 1);
}

TEST_F(LabelFiles, AFailedReplaceLeavesNoTemporaryFileBehind) {
  // The hour file's name is taken by a directory: the temporary file is written, the rename
  // fails, whoever runs the test.
  make_data_directory();
  std::filesystem::create_directory("meridan/dband2.mrd");
  database.list.store_label("NEW", 200);
  database.current_database_file = "meridan/dband2.mrd";
  EXPECT_FALSE(save_label_file(database, messages));
  EXPECT_TRUE(std::filesystem::is_directory("meridan/dband2.mrd"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("meridan"), {}), 1);
}

}  // namespace
}  // namespace meridan
