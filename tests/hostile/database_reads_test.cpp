// How often selecting a database opens its files: once per selection, and not at all when the
// selection would read what the last one read, which the opens the kernel reports show.
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "hostile_support.h"

namespace meridan::hostile {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Counts the openings of the files in some directories, by name, as inotify reports them.
class OpenCounter {
 public:
  OpenCounter() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  bool watch(const std::string& directory, const std::string& prefix) {
    // Closes are watched too, only so that two opens in a row are not merged into one event.
    const int wd = ::inotify_add_watch(fd_, directory.c_str(), IN_OPEN | IN_CLOSE);
    if (wd < 0) return false;
    prefixes_[wd] = prefix;
    return true;
  }
  // Opens of `path` reported so far.
  int opens(const std::string& path) {
    alignas(inotify_event) std::array<char, 65536> buffer;
    for (ssize_t got; (got = ::read(fd_, buffer.data(), buffer.size())) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if (event->len > 0 && (event->mask & IN_OPEN) != 0)
          ++counts_[prefixes_[event->wd] + event->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return counts_[path];
  }

 private:
  int fd_;
  std::map<int, std::string> prefixes_;
  std::map<std::string, int> counts_;
};

using DatabaseReads = ScratchDirectory;

constexpr const char* kHourFile = "meridan/dband0.mrd";

// The program starts at 00:00:00 (database 0) and at the next second, with no hour acted on
// yet, applies the switches again: a second selection of database 0. What happens between the
// two decides whether it must read again; the switches' commands go out again either way.
TEST_F(DatabaseReads, TheSecondSelectionReadsOnlyWhenSomethingChanged) {
  struct Case {
    const char* what;
    std::function<void(Session&)> between;
    int hour_opens;    // over both selections
    int common_opens;  // the test's own writing counts too
  };
  const Case cases[] = {
      {"nothing", [](Session&) {}, 1, 1},
      {"a Dial Mark, whose label the reload drops",
       [](Session& session) { ASSERT_TRUE(session.type_and_click("NEW", kDialMark)); }, 2, 2},
      {"the hour file replaced",
       [](Session&) {
         write_file("meridan/new", "5000 \"HOUR\"\r\n6000 \"MORE\"\r\n");
         fs::rename("meridan/new", kHourFile);
       },
       2, 2},
      {"the common file rewritten in place, same size",
       [](Session&) { write_file("cmnband.mrd", "7000 \"CMMN\"\r\n"); }, 2, 3},
  };
  std::string bytes_of_the_second_selection;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("meridan");
    fs::create_directory("meridan");
    write_file(kHourFile, "5000 \"HOUR\"\r\n");
    write_file("cmnband.mrd", "7000 \"COMM\"\r\n");
    // The files are older than the clock tick of the first reading, as files on disk are.
    std::this_thread::sleep_for(50ms);
    OpenCounter counter;
    ASSERT_TRUE(counter.watch("meridan", "meridan/"));
    ASSERT_TRUE(counter.watch(".", ""));
    Session session;
    ASSERT_TRUE(session.app().start());
    ASSERT_TRUE(session.app().pass());
    EXPECT_EQ(counter.opens(kHourFile), 1);
    EXPECT_EQ(counter.opens("cmnband.mrd"), 1);
    ASSERT_TRUE(session.type_and_click("1234", kSetFreq));
    ASSERT_TRUE(session.app().pass());
    c.between(session);
    const std::size_t sent = session.headless().serial_bytes().size();
    session.headless().set_time({0, 0, 1});
    ASSERT_TRUE(session.app().pass());
    EXPECT_EQ(counter.opens(kHourFile), c.hour_opens);
    EXPECT_EQ(counter.opens("cmnband.mrd"), c.common_opens);
    const std::string again = session.headless().serial_bytes().substr(sent);
    EXPECT_NE(again.find("G0A0H1A0B0D4F00123400G0I0"), std::string::npos) << again;
    if (bytes_of_the_second_selection.empty()) bytes_of_the_second_selection = again;
    EXPECT_EQ(again, bytes_of_the_second_selection);
    // What the list holds: the Save DB file shows it.
    ASSERT_TRUE(session.click(kSaveDb));
    const std::string saved = read_file(kHourFile);
    // A Dial Mark's label is gone: the selection reloaded the files.
    EXPECT_EQ(saved.find("NEW"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"HOUR\""), std::string::npos) << saved;
  }
}

}  // namespace
}  // namespace meridan::hostile
