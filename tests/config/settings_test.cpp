// Reading, creating and rewriting MERIDAN.INI, each test in a scratch directory of its own.
#include "config/settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/scratch_directory.h"

namespace meridan {
namespace {

namespace fs = std::filesystem;

const std::string kBuiltInFile =
    "port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n"
    "A0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n";

class SettingsTest : public testing::ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    hooks_.attenuator_line = [this](const std::string& line) { calls_.push_back("A:" + line); };
    hooks_.bandwidth_line = [this](const std::string& line) { calls_.push_back("B:" + line); };
    hooks_.mode_line = [this](const std::string& line) { calls_.push_back("D:" + line); };
    hooks_.agc_line = [this](const std::string& line) { calls_.push_back("G:" + line); };
  }
  static void write_file(const std::string& text, const std::string& name = "MERIDAN.INI") {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string file(const std::string& name = "MERIDAN.INI") {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes the file, reads it; the messages go to err_.
  void read(const std::string& text) {
    write_file(text);
    read_settings(settings_, memory_, hooks_, err_);
  }

  Settings settings_;
  CommandMemory memory_;
  SettingsHooks hooks_;
  std::vector<std::string> calls_;
  std::ostringstream err_;
};

TEST_F(SettingsTest, MissingFileIsCreatedWithTheTwelveBuiltInLines) {
  read_settings(settings_, memory_, hooks_, err_);
  EXPECT_EQ(file(), kBuiltInFile);
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(settings_.port, "COM1");
  EXPECT_EQ(settings_.baud, 1200);
  EXPECT_EQ(settings_.datapath, "c:\\meridan");
  EXPECT_EQ(settings_.timeshift, 0);
  EXPECT_EQ(memory_.f, "F00113000");
  // Reading the new file passes the built-in lines to the panel like any others.
  EXPECT_EQ(calls_, (std::vector<std::string>{"A:A0", "B:B0", "D:D4", "G:G0"}));
}

TEST_F(SettingsTest, UncreatableFileGivesTheReasonBothMessagesAndBuiltInValues) {
  fs::create_symlink("no-such-directory/MERIDAN.INI", "MERIDAN.INI");
  memory_.a = "A1";  // whatever was held before is replaced by the built-in lines
  EXPECT_EQ(read_settings(settings_, memory_, hooks_, err_).left_alone_because,
            "It is a link to nothing");
  EXPECT_EQ(err_.str(),
            "MERIDAN.INI: It is a link to nothing.\n"
            "Could not find or create MERIDAN.INI\nProgram using internal default settings.");
  EXPECT_EQ(memory_.a, "A0");
  EXPECT_EQ(settings_.port, "COM1");
  EXPECT_TRUE(calls_.empty());
}

// A missing file in a folder that cannot take it (a disk that is full, here one that takes
// no byte): the system's reason on a line of its own before the two messages.
TEST_F(SettingsTest, FileThatCannotBeCreatedSaysWhy) {
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit none = old_limit;
  none.rlim_cur = 0;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  const SettingsFileState state = read_settings(settings_, memory_, hooks_, err_);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(state.left_alone_because, "");  // nothing there to lose: EXIT tries again
  EXPECT_EQ(err_.str(),
            "MERIDAN.INI: File too large.\n"
            "Could not find or create MERIDAN.INI\nProgram using internal default settings.");
  EXPECT_FALSE(fs::exists("MERIDAN.INI"));
}

TEST_F(SettingsTest, KeysAreCaseSensitiveAndUnknownLinesIgnored) {
  read("PORT=COM2\n; a comment\nPort=COM3\nH0\nxyz\n\nbaud=9600\n");
  EXPECT_EQ(settings_.port, "COM1");
  EXPECT_EQ(settings_.baud, 9600);
  EXPECT_EQ(memory_.a, "A0");
  // Nothing of the ignored lines survives the next write.
  ASSERT_TRUE(write_settings(settings_, memory_));
  EXPECT_EQ(file(),
            "port=COM1\nbaud=9600\ndatapath=c:\\meridan\ntimeshift=0\n"
            "A0\nB0\nC001\nD4\nE1\nF00113000\nG0\nI0\n");
}

TEST_F(SettingsTest, CommandLinesGoIntoSlotsAndReachTheHooks) {
  read("I3\nGxx\nD9\nC123\nF01423050\nB2\nE1\nA1\nD2\n");
  EXPECT_EQ(memory_.a, "A1");
  EXPECT_EQ(memory_.b, "B2");
  EXPECT_EQ(memory_.c, "C123");
  EXPECT_EQ(memory_.d, "D2");  // a later line replaces an earlier one
  EXPECT_EQ(memory_.f, "F01423050");
  EXPECT_EQ(memory_.g, "Gxx");
  EXPECT_EQ(memory_.i, "I3");
  EXPECT_EQ(calls_, (std::vector<std::string>{"G:Gxx", "D:D9", "B:B2", "A:A1", "D:D2"}));
}

TEST_F(SettingsTest, NumbersAreConvertedLikeTheFileAlwaysHadThem) {
  const struct {
    std::string line;
    long baud;
  } cases[] = {{"baud=abc", 0},
               {"baud=", 0},
               {"baud= \t+9600x", 9600},
               {"baud=-300", -300},
               {"baud=38400", 38400},
               {"baud=115200", 115200},
               {"baud=99999999999999999999999", LONG_MAX}};
  for (const auto& c : cases) {
    read(c.line + "\n");
    EXPECT_EQ(settings_.baud, c.baud) << c.line;
  }
  read("timeshift=-5\n");
  EXPECT_EQ(settings_.timeshift, -5);
  read("timeshift=65539\n");
  EXPECT_EQ(settings_.timeshift, 3);  // a 16-bit value
}

TEST_F(SettingsTest, CrLfLineEndsAreRemoved) {
  read("port=COM2\r\nbaud=9600\r\ndatapath=d:\\radio\r\nD2\r\n");
  EXPECT_EQ(settings_.port, "COM2");
  EXPECT_EQ(settings_.baud, 9600);
  EXPECT_EQ(settings_.datapath, "d:\\radio");
  EXPECT_EQ(memory_.d, "D2");
  EXPECT_EQ(calls_.back(), "D:D2");
}

TEST_F(SettingsTest, LongLinesAreReadInPiecesOf79) {
  const std::string head = "datapath=" + std::string(70, 'x');  // 79 characters
  read(head + "F01423050\n" + std::string(79, 'y') + "\r\n");
  EXPECT_EQ(settings_.datapath_line, head);
  EXPECT_EQ(settings_.datapath, std::string(70, 'x'));
  EXPECT_EQ(memory_.f, "F01423050");  // the second piece is a line of its own
}

TEST_F(SettingsTest, WriteReplacesTheTargetOfALinkAndKeepsPermissions) {
  fs::create_directory("keep");
  write_file("old\n", "keep/real.ini");
  ::chmod("keep/real.ini", 0640);
  fs::create_symlink("keep/real.ini", "MERIDAN.INI");
  memory_.d = "D2";
  memory_.b = "B2";
  ASSERT_TRUE(write_settings(settings_, memory_));
  EXPECT_TRUE(fs::is_symlink("MERIDAN.INI"));
  const std::string text = file("keep/real.ini");
  EXPECT_EQ(text,
            "port=COM1\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n"
            "A0\nB2\nC001\nD2\nE1\nF00113000\nG0\nI0\n");
  struct stat entry {};
  ASSERT_EQ(::stat("keep/real.ini", &entry), 0);
  EXPECT_EQ(entry.st_mode & 0777, 0640U);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("keep"), fs::directory_iterator()), 1);
}

TEST_F(SettingsTest, FailedWriteReportsFailureAndLeavesOldFileWhole) {
  write_file("port=COM2\n");
  // A disk that fills up after 16 bytes: the write fails part-way, whoever runs the test.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 16;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Result<ReplaceStatus> written = write_settings(settings_, memory_);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(file(), "port=COM2\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace meridan
