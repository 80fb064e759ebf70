// Remembering the receiver choice in MERIDAN.RIG: what each kind of start does to the file,
// and the one message a file that cannot be written gives.
#include "rig/rig_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace meridan {
namespace {

using testing::read_file;
using testing::write_file;

class RememberRigChoice : public testing::ScratchDirectory {
 protected:
  static RigOptions given(int model) {
    RigOptions options;
    options.model = model;
    options.file = "/dev/ttyUSB0";
    options.given = true;
    return options;
  }
  const std::string path_{kRigFile};
};

TEST_F(RememberRigChoice, EachStartDoesItsOwnThingToTheFile) {
  write_file(path_, "rig=1\n");
  EXPECT_EQ(remember_rig_choice(RigOptions{}), RememberStatus::unchanged);
  EXPECT_EQ(read_file(path_), "rig=1\n");

  const RigOptions chosen = given(2028);
  const Result<RememberStatus> remembered = remember_rig_choice(chosen);
  EXPECT_EQ(remembered, RememberStatus::remembered);
  EXPECT_EQ(remembered.reason(), "");
  EXPECT_EQ(read_file(path_), rig_file_text(chosen));

  RigOptions none;
  none.given = true;
  none.forget = true;
  EXPECT_EQ(remember_rig_choice(none), RememberStatus::forgotten);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(RememberRigChoice, AFileThatCannotBeWrittenSaysSo) {
  std::filesystem::create_directory(path_);  // not even root can rename a file over it
  const Result<RememberStatus> result = remember_rig_choice(given(2028));
  EXPECT_FALSE(result);
  EXPECT_EQ(result.reason(),
            "Could not update MERIDAN.RIG; the receiver choice is not remembered.");
}

// A MERIDAN.RIG that is there but cannot be read stops the start with the reason, as a
// malformed one does: going on with the serial line would drive whatever device is behind it.
// (Mode 000 and another user's link are tried as a user of their own: system/others_files.sh.)
TEST_F(RememberRigChoice, AChoiceThatCannotBeReadStopsTheStart) {
  const struct {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "It is a FIFO, not a file"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "Is a directory"},
      {"a link to a device",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "It is a link to no regular file"},
      {"a link to nothing",
       [](const std::string& p) { std::filesystem::create_symlink("gone/MERIDAN.RIG", p); },
       "It is a link to nothing"},
  };
  for (const auto& c : cases) {
    c.make(path_);
    const Result<RigOptions> settled = settle_rig_choice(RigOptions{});
    EXPECT_FALSE(settled) << c.name;
    EXPECT_EQ(settled.reason(),
              "MERIDAN.RIG cannot be read: " + std::string(c.reason) + ". Delete it or give --rig.")
        << c.name;
    std::filesystem::remove(path_);
  }
  // No file at all, or a link to /dev/null (which keeps no choice): the serial line.
  EXPECT_TRUE(settle_rig_choice(RigOptions{}));
  EXPECT_EQ(settle_rig_choice(RigOptions{})->model, 0);
  std::filesystem::create_symlink("/dev/null", path_);
  EXPECT_EQ(settle_rig_choice(RigOptions{})->model, 0);
}

// A value holding a line break would add a line of its own to MERIDAN.RIG (rig=1: the next
// start drives another model); one ending in CRs would lose one at every save. Every value
// that goes into the file is refused with a control character in it, and what is accepted
// reads back as it was written.
TEST(RigOptionValues, ControlCharactersAreRefusedAndNothingInjectsALine) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--rig-conf", "timeout=500\nrig=1"}, "--rig-conf takes no control characters"},
      {{"--rig-conf=civaddr=0x94\r"}, "--rig-conf takes no control characters"},
      {{"--rig-file", "/dev/ttyUSB0\r\r"}, "--rig-file takes no control characters"},
      {{"--rig-file=/dev/ttyUSB0\nrig=1"}, "--rig-file takes no control characters"},
      {{"--rig-conf", "a=\tb"}, "--rig-conf takes no control characters"},
      {{"--rig-speed", "9600\n"}, "--rig-speed takes no control characters"},
      {{"--rig", "2028\nrig-file=x"}, "--rig takes no control characters"},
      {{"--aux-width", "500\r"}, "--aux-width takes no control characters"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"meridan"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    RigOptions options;
    int i = 1;
    const Result<OptionTaken> taken =
        take_rig_option(static_cast<int>(argv.size()), argv.data(), i, options);
    ASSERT_FALSE(taken);
    EXPECT_TRUE(taken.reason().starts_with(c.error))
        << c.arguments.back() << ": " << taken.reason();
    EXPECT_TRUE(options.conf.empty());
    EXPECT_TRUE(options.file.empty());
  }
  // What the file holds is checked the same way: a line that ends in two CRs keeps one after
  // the line end is taken off, and is refused.
  EXPECT_FALSE(parse_rig_file("rig=2028\nrig-file=/dev/ttyUSB0\r\r\n"));
  RigOptions accepted;
  accepted.model = 2028;
  accepted.file = "/dev/serial/by-id/usb-FTDI x=y #1";
  accepted.speed = "9600";
  accepted.conf = {"timeout=500", "civaddr=0x94", "a= b=c"};
  const auto again = parse_rig_file(rig_file_text(accepted));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->model, 2028);
  EXPECT_EQ(again->file, accepted.file);
  EXPECT_EQ(again->conf, accepted.conf);
}

// --strength-offset: a number of dB within 200 either way, kept in MERIDAN.RIG as given and
// handed to the rig's thread.
TEST(RigOptionValues, TheStrengthOffsetIsANumberOfDbAndIsRemembered) {
  const struct {
    const char* value;
    bool taken;
    double db;
  } cases[] = {
      {"43", true, 43.0},    {"-6.5", true, -6.5}, {"+10", true, 10.0}, {"200", true, 200.0},
      {"200.5", false, 0.0}, {"-201", false, 0.0}, {"", false, 0.0},    {"4x", false, 0.0},
      {"1e2", false, 0.0},   {"nan", false, 0.0},  {"inf", false, 0.0},
  };
  for (const auto& c : cases) {
    std::string value = c.value;
    std::vector<std::string> words = {"meridan", "--strength-offset", value};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    RigOptions options;
    int i = 1;
    const Result<OptionTaken> taken = take_rig_option(3, argv.data(), i, options);
    EXPECT_EQ(static_cast<bool>(taken), c.taken) << c.value << ": " << taken.reason();
    EXPECT_EQ(options.strength_offset_db, c.db) << c.value;
  }
  RigOptions chosen;
  chosen.model = 2;
  chosen.file = "127.0.0.1:7356";
  chosen.strength_offset = "43";
  chosen.strength_offset_db = 43.0;
  EXPECT_EQ(rig_file_text(chosen), "rig=2\nrig-file=127.0.0.1:7356\nstrength-offset=43\n");
  const auto again = parse_rig_file(rig_file_text(chosen));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->strength_offset_db, 43.0);
  // Without --rig it means nothing.
  RigOptions alone;
  alone.given = true;
  alone.strength_offset_db = 43.0;
  EXPECT_FALSE(settle_rig_choice(alone));
}

}  // namespace
}  // namespace meridan
