// Links planted in a shared (sticky, world-writable) data directory by another user, links to
// devices, and files that would block a read: the program writes through none of them,
// reads none of them, and says why; the importer obeys the same rule.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "hostile_support.h"
#include "import/import_run.h"

namespace meridan::hostile {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 54321;  // any user but root; it needs no entry in passwd

class PlantedLinks : public ScratchDirectory {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "planting links as another user needs root";
    ScratchDirectory::SetUp();
    // The data directory is shared: anyone may put entries there, as in /tmp.
    fs::create_directory("shared");
    ::chmod("shared", 01777);
    write_file("MERIDAN.INI", "datapath=c:\\shared\n");
  }

  // A symbolic link made by `owner`, as that user would have planted it.
  static void plant(const std::string& target, const std::string& link, uid_t owner) {
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
  }

  // A run that marks a label (a would-be command line) and saves it, then EXIT.
  static std::string mark_and_save() {
    Session session;
    EXPECT_TRUE(session.app().start());
    EXPECT_TRUE(session.app().pass());
    EXPECT_TRUE(session.type_and_click("$(id)", kDialMark));
    EXPECT_TRUE(session.click(kSaveDb));
    const std::string message = session.message_line();
    EXPECT_FALSE(session.click(kExit));
    return message;
  }
};

struct PlantCase {
  const char* name;
  uid_t link_owner;    // who made the link
  uid_t target_owner;  // whose file it points to
  const char* message;
};

void PrintTo(const PlantCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantedHourLinks : public PlantedLinks, public ::testing::WithParamInterface<PlantCase> {};

// The victim's own file (a shell start-up file) behind a link in the shared directory.
TEST_P(PlantedHourLinks, SaveDbWritesNothingThroughTheLinkAndSaysWhy) {
  const PlantCase& c = GetParam();
  write_file("victimrc", "echo hello\n");
  ASSERT_EQ(::chown("victimrc", c.target_owner, c.target_owner), 0);
  plant(fs::absolute("victimrc").string(), "shared/dband0.mrd", c.link_owner);
  EXPECT_EQ(mark_and_save(), std::string("Could not update shared/dband0.mrd. ") + c.message);
  EXPECT_EQ(read_file("victimrc"), "echo hello\n");
  EXPECT_TRUE(fs::is_symlink("shared/dband0.mrd"));
  EXPECT_EQ(std::distance(fs::directory_iterator("shared"), {}), 1);  // no temporary file
}

INSTANTIATE_TEST_SUITE_P(Links, PlantedHourLinks,
                         ::testing::Values(PlantCase{"AnotherUsersLinkToMyFile", kOtherUser, 0,
                                                     "It is a link of another user."},
                                           PlantCase{"MyLinkToAnotherUsersFile", 0, kOtherUser,
                                                     "It is a link to another user's file."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlantedLinks, MyOwnLinkToMyOwnFileIsFollowedAndStays) {
  fs::create_directory("mine");
  write_file("mine/hour0.mrd", "7100 \"OLD\"\n");
  plant(fs::absolute("mine/hour0.mrd").string(), "shared/dband0.mrd", 0);
  EXPECT_EQ(mark_and_save(), "Saved shared/dband0.mrd.");
  EXPECT_EQ(read_file("mine/hour0.mrd"), "1130.000000\t\"$(id)\"\r\n7100.000000\t\"OLD\"\r\n");
  EXPECT_TRUE(fs::is_symlink("shared/dband0.mrd"));
}

TEST_F(PlantedLinks, LinkToADirectoryOrFifoIsNoFileToReplace) {
  fs::create_directory("elsewhere");
  plant(fs::absolute("elsewhere").string(), "shared/dband0.mrd", 0);
  EXPECT_EQ(mark_and_save(),
            "Could not update shared/dband0.mrd. It is a link to no regular file.");
  EXPECT_TRUE(fs::is_directory("elsewhere"));
}

// The common file's labels are added to every hour and so written at Save DB: one planted by
// another user is not read.
TEST_F(PlantedLinks, CommonFileLinkOfAnotherUserIsNotRead) {
  write_file("shared/planted.mrd", "7100 \"$(id)\"\n");
  plant("shared/planted.mrd", "cmnband.mrd", kOtherUser);
  Session session;
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.type_and_click("$(id)", kSearch));
  EXPECT_FALSE(session.headless().serial_bytes().ends_with("F00710000"));
}

// Root's common habit: a link to /dev/null to keep a file away. Nothing is written (the device
// stays a device), and nothing is reported lost.
TEST_F(PlantedLinks, LinksToDevNullDiscardWithoutAWord) {
  plant("/dev/null", "shared/dband0.mrd", kOtherUser);
  fs::remove("MERIDAN.INI");
  write_file("settings", "datapath=c:\\shared\n");
  plant(fs::absolute("settings").string(), "MERIDAN.INI", 0);
  Session session;
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.type_and_click("X", kDialMark));
  ASSERT_TRUE(session.click(kSaveDb));
  EXPECT_EQ(session.message_line(), "");
  fs::remove("MERIDAN.INI");
  plant("/dev/null", "MERIDAN.INI", 0);
  EXPECT_FALSE(session.click(kExit));
  EXPECT_EQ(session.err(), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink("MERIDAN.INI"));
  EXPECT_TRUE(fs::is_symlink("shared/dband0.mrd"));
}

TEST_F(PlantedLinks, ImporterWritesNothingThroughAnotherUsersLink) {
  write_file("victimrc", "echo hello\n");
  plant(fs::absolute("victimrc").string(), "shared/dband14.mrd", kOtherUser);
  std::ostringstream out;
  std::ostringstream err;
  const std::string schedule = std::string(MERIDAN_TEST_DATA) + "/../import/fixtures/small.csv";
  EXPECT_EQ(import_main({"eibi", schedule}, out, err), kImportFailed);
  EXPECT_EQ(read_file("victimrc"), "echo hello\n");
  EXPECT_NE(err.str().find("shared/dband14.mrd"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("It is a link of another user"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists("shared/dband14.mrd.orig"));  // no copy of the victim's file either
  EXPECT_TRUE(fs::exists("shared/dband13.mrd"));        // the other hours are written
}

// Files that would hold a read for ever: a FIFO whose writer never writes, reached directly
// and through the user's own link, and the kernel's log, which waits for the next message.
// None holds the program: each counts as a file that cannot be read.
using BlockingFiles = ScratchDirectory;

TEST_F(BlockingFiles, AFifoWithASilentWriterOrTheKernelLogHoldsNothing) {
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  const int writer = ::open("fifo", O_RDWR | O_NONBLOCK);  // a writer that never writes
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::symlink("fifo", "cmnband.mrd"), 0);
  fs::create_directory("meridan");
  ASSERT_EQ(::symlink("../fifo", "meridan/dband0.mrd"), 0);
  const bool kernel_log = ::geteuid() == 0 && ::access("/proc/kmsg", R_OK) == 0;
  ASSERT_EQ(::symlink(kernel_log ? "/proc/kmsg" : "fifo", "MERIDAN.INI"), 0);
  if (!kernel_log) std::cout << "/proc/kmsg cannot be read here: the settings link is a FIFO\n";
  ::alarm(60);  // a hang fails the test instead of holding the run
  Session session;
  ASSERT_TRUE(session.app().start());
  EXPECT_EQ(session.headless().opened_port(), "COM1");
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.type_and_click("X", kDialMark));
  ASSERT_TRUE(session.click(kSaveDb));
  EXPECT_EQ(session.message_line(),
            "Could not update meridan/dband0.mrd. It is a link to no regular file.");
  EXPECT_FALSE(session.click(kExit));
  ::alarm(0);
  ::close(writer);
  EXPECT_TRUE(fs::is_fifo("fifo"));
}

}  // namespace
}  // namespace meridan::hostile
