// The whole program against hostile MERIDAN.INI and label files: binary, NUL bytes, 1 MB
// lines, 10 000-character names, CR-only line ends, directories in place of files.
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "hostile_support.h"
#include "labels/label_files.h"
#include "screen/message_line.h"
#include "screen/surface.h"

namespace meridan::hostile {
namespace {

namespace fs = std::filesystem;

std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& ch : bytes) ch = static_cast<char>(byte(generator));
  return bytes;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

struct IniCase {
  const char* name;
  std::string bytes;
  std::string port;        // the port opened
  std::string serial_end;  // how the first pass's traffic ends (mode and bandwidth)
  std::string first_line;  // line 1 of the file written at EXIT
  std::string third_line;  // line 3 of it
};

void PrintTo(const IniCase& c, std::ostream* os) {
  *os << c.name;
}

class HostileIni : public ScratchDirectory, public ::testing::WithParamInterface<IniCase> {};

TEST_P(HostileIni, StartsRunsAndWritesTwelveLinesAtExit) {
  const IniCase& c = GetParam();
  write_file("MERIDAN.INI", c.bytes);
  Session session;
  ASSERT_TRUE(session.app().start());
  EXPECT_EQ(session.err(), "");
  EXPECT_EQ(session.headless().opened_port(), c.port);
  ASSERT_TRUE(session.app().pass());
  EXPECT_TRUE(session.headless().serial_bytes().starts_with("H1"));
  EXPECT_TRUE(session.headless().serial_bytes().ends_with(c.serial_end))
      << session.headless().serial_bytes().substr(session.headless().serial_bytes().size() - 8);
  EXPECT_FALSE(session.click(kExit));
  EXPECT_EQ(session.app().exit_status(), 0);

  const std::vector<std::string> lines = lines_of(read_file("MERIDAN.INI"));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], c.first_line);
  EXPECT_EQ(lines[2], c.third_line);
  // What was written reads back to itself.
  const std::string written = read_file("MERIDAN.INI");
  Session again;
  ASSERT_TRUE(again.app().start());
  ASSERT_TRUE(again.app().pass());
  EXPECT_FALSE(again.click(kExit));
  EXPECT_EQ(read_file("MERIDAN.INI"), written);
}

const std::string kDefaultDatapath = "datapath=c:\\meridan";

INSTANTIATE_TEST_SUITE_P(
    Files, HostileIni,
    ::testing::Values(
        IniCase{"Empty", "", "COM1", "D4B1", "port=COM1", kDefaultDatapath},
        // Random bytes: lines that start with a slot letter fill that slot with junk, which
        // the receiver gets as it is; nothing else is touched.
        IniCase{"Binary", random_bytes(64 * 1024, 7), "COM1", "", "port=COM1", kDefaultDatapath},
        // A NUL is an ordinary character: "D2<NUL>" matches no mode button (RTTY, D0).
        IniCase{"NulBytes", std::string("port=COM2\0junk\nD2\0\nB2\n", 22), "COM2", "D0B2",
                std::string("port=COM2\0junk", 14), kDefaultDatapath},
        // Read in pieces of 79 characters: the slot keeps the first, the rest are ignored.
        IniCase{"OneMegabyteLine", "datapath=" + std::string(1 << 20, 'x') + "\nD2\n", "COM1",
                "D2B1", "port=COM1", "datapath=" + std::string(70, 'x')},
        IniCase{"TenThousandCharacterPort", "port=COM3" + std::string(9996, 'Z') + "\n", "COM3",
                "D4B1", "port=COM3" + std::string(70, 'Z'), kDefaultDatapath},
        // A lone CR ends no line: the whole file is one port line, COM2 by its first four.
        IniCase{"CrOnlyLineEnds", "port=COM2\rbaud=9600\rD2\r", "COM2", "D4B1",
                "port=COM2\rbaud=9600\rD2", kDefaultDatapath}),
    [](const auto& info) { return std::string(info.param.name); });

using HostileFiles = ScratchDirectory;

TEST_F(HostileFiles, IniThatIsADirectoryGivesTheMessagesAndBuiltInSettings) {
  fs::create_directory("MERIDAN.INI");
  Session session;
  ASSERT_TRUE(session.app().start());
  EXPECT_EQ(session.err(),
            "MERIDAN.INI: Is a directory.\n"
            "Could not find or create MERIDAN.INI\nProgram using internal default settings.");
  EXPECT_EQ(session.headless().opened_port(), "COM1");
  ASSERT_TRUE(session.app().pass());
  EXPECT_FALSE(session.click(kExit));
  EXPECT_NE(session.err().find("MERIDAN.INI could not be written"), std::string::npos);
  EXPECT_TRUE(fs::is_directory("MERIDAN.INI"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);  // no temporary file left
}

// A FIFO in place of MERIDAN.INI and of the common file: with no writer, opening either for
// reading would wait for ever. Both count as files that cannot be read, and EXIT leaves
// the FIFO as it is, as it leaves every settings file that was there but not read.
TEST_F(HostileFiles, FifosInPlaceOfTheFilesDoNotHoldTheProgram) {
  ASSERT_EQ(::mkfifo("MERIDAN.INI", 0644), 0);
  ASSERT_EQ(::mkfifo("cmnband.mrd", 0644), 0);
  Session session;
  ASSERT_TRUE(session.app().start());
  EXPECT_EQ(session.err(),
            "MERIDAN.INI: It is a FIFO, not a file.\n"
            "Could not find or create MERIDAN.INI\nProgram using internal default settings.");
  ASSERT_TRUE(session.app().pass());
  EXPECT_FALSE(session.click(kExit));
  EXPECT_NE(session.err().find("MERIDAN.INI could not be written; the settings of this run are "
                               "not saved.\nIt could not be read at start-up, so it is left as "
                               "it was: It is a FIFO, not a file.\n"),
            std::string::npos)
      << session.err();
  EXPECT_TRUE(fs::is_fifo("MERIDAN.INI"));
  EXPECT_TRUE(fs::is_fifo("cmnband.mrd"));
}

struct LabelCase {
  const char* name;
  std::string bytes;  // the hour file before its last line, 7100 "GOOD"
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.name;
}

class HostileLabels : public ScratchDirectory, public ::testing::WithParamInterface<LabelCase> {};

// The hour file of 00 o'clock is read, a later good line is still found, Save DB writes a
// file that reads back with the same good label.
TEST_P(HostileLabels, GoodLabelIsFoundBeforeAndAfterSaveDb) {
  fs::create_directory("meridan");
  write_file("meridan/dband0.mrd", GetParam().bytes + "\n7100 \"GOOD\"\n");
  for (int run = 0; run < 2; ++run) {
    Session session;
    ASSERT_TRUE(session.app().start());
    ASSERT_TRUE(session.app().pass());
    ASSERT_TRUE(session.type_and_click("GOOD", kSearch));
    ASSERT_TRUE(session.app().pass());
    EXPECT_TRUE(session.headless().serial_bytes().ends_with("F00710000")) << "run " << run;
    ASSERT_TRUE(session.click(kSaveDb));
    EXPECT_EQ(session.message_line().find("Could not update"), std::string::npos);
    EXPECT_FALSE(session.click(kExit));
  }
  for (const std::string& line : lines_of(read_file("meridan/dband0.mrd"))) {
    EXPECT_LE(line.size(), 78u);  // every line written fits in one read
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileLabels,
    ::testing::Values(LabelCase{"Binary", random_bytes(64 * 1024, 11)},
                      LabelCase{"NulBytes", std::string("6000 \"A\0B\"\n\0\0\0\n6100\0\"C\"", 24)},
                      LabelCase{"OneMegabyteLine", "6000 \"" + std::string(1 << 20, 'x') + "\""},
                      LabelCase{"TenThousandCharacterName",
                                "6000.123456\t\"" + std::string(10000, 'N') + "\""},
                      LabelCase{"CrOnlyLineEnds", "6000 \"A\"\r6100 \"B\"\r6200 \"C\"\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileFiles, HourFileThatIsADirectoryIsPassedOverAndSaveDbSaysSo) {
  fs::create_directories("meridan/dband0.mrd");
  write_file("cmnband.mrd", "7100 \"GOOD\"\n");
  Session session;
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.type_and_click("GOOD", kSearch));
  ASSERT_TRUE(session.app().pass());
  EXPECT_TRUE(session.headless().serial_bytes().ends_with("F00710000"));
  ASSERT_TRUE(session.click(kSaveDb));
  EXPECT_EQ(session.message_line(), "Could not update meridan/dband0.mrd. Is a directory.");
  EXPECT_EQ(session.app().surface().text_colour(), 4);
  EXPECT_TRUE(fs::is_directory("meridan/dband0.mrd"));
  EXPECT_EQ(std::distance(fs::directory_iterator("meridan"), {}), 1);
}

TEST_F(HostileFiles, MissingDataDirectoryReadsNothingAndSaveDbSaysSo) {
  write_file("MERIDAN.INI", "datapath=c:\\no\\such\\place\n");
  Session session;
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.click(kSaveDb));
  // Only the last level of the data directory is made: a missing parent is a wrong datapath.
  EXPECT_EQ(session.message_line(),
            "Could not update no/such/place/dband0.mrd. No such file or directory.");
  EXPECT_FALSE(fs::exists("no"));
}

TEST_F(HostileFiles, ThousandCharacterDatapathKeepsSeventyAndTheRunGoesOn) {
  // The piece after the first 79 characters starts with D: read as a mode line, as any
  // 79-character piece is.
  const std::string path = std::string(70, 'p') + std::string(921, 'D');
  write_file("MERIDAN.INI", "datapath=" + path + "\n");
  Session session;
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.click(kSaveDb));
  // The missing data directory is made, one level.
  // Too long for the message line: shortened to its 74 cells, with a mark that says so.
  const std::string expected = "Saved " + std::string(70, 'p') + "/dband0.mrd.";
  EXPECT_EQ(session.message_line(), expected.substr(0, 71) + "...");
  EXPECT_TRUE(fs::is_regular_file(std::string(70, 'p') + "/dband0.mrd"));
  EXPECT_FALSE(session.click(kExit));
  EXPECT_EQ(lines_of(read_file("MERIDAN.INI"))[2], "datapath=" + std::string(70, 'p'));
}

// Save DB cuts a name to what its line can carry, so the file reads back without a malformed
// line (which would hide every mark) and without losing the label.
TEST_F(HostileFiles, SavedLongNamesReadBackWithoutMalformedLines) {
  LabelDatabase database;
  database.current_database_file = "dband0.mrd";
  database.list.store_label(std::string(200, 'N'), 6000.5);
  database.list.store_label("HUGE", 1e300);  // no room for any name: not written
  database.list.store_label("SHORT", 7000);
  Surface surface;
  MessageLine messages{surface};
  ASSERT_TRUE(save_label_file(database, messages));
  LabelList reread;
  load_label_file(reread, "dband0.mrd", LoadMode::replace);
  EXPECT_EQ(reread.label_error_count, 0);
  ASSERT_EQ(reread.size(), 2u);
  EXPECT_EQ(reread.begin()->first, 6000.5);
  EXPECT_EQ(reread.begin()->second, std::string(63, 'N'));  // 78 - "6000.500000", TAB, quotes, LF
  EXPECT_EQ(reread.find(7000)->second, "SHORT");
}

}  // namespace
}  // namespace meridan::hostile
