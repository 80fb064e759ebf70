// SIGKILL at a random moment while Save DB or the EXIT write runs: the file is always
// exactly the old contents or the new, never a mixture, a part or nothing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "config/settings.h"
#include "hostile_support.h"
#include "labels/label_files.h"
#include "screen/message_line.h"
#include "screen/surface.h"

namespace meridan::hostile {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs `save` with version 0 or 1 in a child and kills it after a random delay within about
// the time a save takes; checks the file after every kill. Returns how many kills left the
// new contents, so the caller can see both outcomes happened.
int kill_saves_at_random(const std::string& path, const std::function<void(int)>& save,
                         const std::string (&contents)[2], int rounds) {
  // How long a save in a child takes here, fork included, to spread the kills over it.
  const auto started = Clock::now();
  const pid_t timed = ::fork();
  if (timed == 0) {
    save(0);
    ::_exit(0);
  }
  ::waitpid(timed, nullptr, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  EXPECT_EQ(read_file(path), contents[0]);

  std::mt19937 generator(12345);
  std::uniform_int_distribution<long> delay(0, took.count() * 5 / 4);
  int version = 0;
  int became_new = 0;
  for (int round = 0; round < rounds; ++round) {
    const int next = 1 - version;
    const pid_t child = ::fork();
    if (child == 0) {
      save(next);
      ::_exit(0);
    }
    EXPECT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(generator)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = read_file(path);
    if (now == contents[next]) {
      version = next;
      ++became_new;
    } else if (now != contents[version]) {
      ADD_FAILURE() << "round " << round << ": " << now.size() << " bytes, neither old ("
                    << contents[version].size() << ") nor new (" << contents[next].size() << ")";
      break;
    }
  }
  return became_new;
}

// A killed save may leave its temporary file behind (the old file stays whole), but always
// under the one name the next write reuses: there is never more than one, and a save that
// runs to its end leaves none.
void expect_no_debris(int became_new, int rounds, const std::function<void()>& full_save) {
  const auto files = std::distance(fs::directory_iterator("."), {});
  std::cout << rounds << " kills: " << became_new << " after the rename, " << rounds - became_new
            << " before it; " << files - 1 << " temporary files left\n";
  EXPECT_LE(files - 1, 1);
  full_save();
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1);
}
using KillDuringSave = ScratchDirectory;

TEST_F(KillDuringSave, HourFileIsAlwaysTheOldOrTheNewList) {
  // Two lists of 5 000 labels each; version 1 is the other half of the band, renamed.
  LabelDatabase databases[2];
  for (int v = 0; v < 2; ++v) {
    databases[v].current_database_file = "dband14.mrd";
    for (int i = 0; i < 5000; ++i) {
      databases[v].list.store_label(v == 0 ? "OLD" : "NEWER", 100.0 + i * 1.5 + v * 0.25);
    }
  }
  std::string contents[2];
  Surface surface;
  MessageLine messages{surface};
  for (int v = 0; v < 2; ++v) {
    ASSERT_TRUE(save_label_file(databases[v], messages));
    contents[v] = read_file("dband14.mrd");
    databases[v].read = false;
  }
  // Each version is the one writer's list at another time: it takes the file as its own.
  const auto save = [&](int v) {
    Surface child_surface;
    MessageLine child_messages{child_surface};
    LabelDatabase writer = databases[v];
    writer.read = false;
    static_cast<void>(save_label_file(writer, child_messages));  // killed before it returns
  };
  const int became_new = kill_saves_at_random("dband14.mrd", save, contents, 100);
  EXPECT_GT(became_new, 0);
  EXPECT_LT(became_new, 100);  // some kills came before the rename
  expect_no_debris(became_new, 100, [&] { save(0); });
}

TEST_F(KillDuringSave, IniIsAlwaysTheOldOrTheNewSettings) {
  Settings settings;
  CommandMemory memories[2];
  memories[1].f = "F01423050";
  memories[1].d = "D2";
  std::string contents[2];
  for (int v = 0; v < 2; ++v) {
    ASSERT_TRUE(write_settings(settings, memories[v]));
    contents[v] = read_file("MERIDAN.INI");
  }
  const auto save = [&](int v) { static_cast<void>(write_settings(settings, memories[v])); };
  const int became_new = kill_saves_at_random("MERIDAN.INI", save, contents, 100);
  EXPECT_GT(became_new, 0);
  expect_no_debris(became_new, 100, [&] { save(0); });
}

}  // namespace
}  // namespace meridan::hostile

namespace meridan::hostile {
namespace {

// What interrupted writes of earlier versions left (a temporary name of their own each time)
// goes at the next write of the same file; other files and other users' files stay.
TEST_F(KillDuringSave, LeftoversOfEarlierWritesAreRemoved) {
  for (const char* name : {"MERIDAN.INI.tmp4242-0", "MERIDAN.INI.tmp17-3", "MERIDAN.INI.tmp"}) {
    write_file(name, std::string(1 << 20, 'x'));
  }
  write_file("MERIDAN.INI.tmpnotes", "mine");
  write_file("other.tmp12-0", "not ours to remove");
  ASSERT_TRUE(write_settings(Settings{}, CommandMemory{}));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(".")) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"MERIDAN.INI", "MERIDAN.INI.tmpnotes", "other.tmp12-0"}));
}

}  // namespace
}  // namespace meridan::hostile
