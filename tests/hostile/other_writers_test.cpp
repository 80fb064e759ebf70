// Several writers of one data directory: two MERIDANs on the same hour, the importer while
// MERIDAN runs, a writer that holds the lock. No label another writer added is lost.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "hostile_support.h"
#include "import/import_run.h"
#include "labels/label_files.h"
#include "labels/label_text.h"
#include "labels/other_writer.h"
#include "platform/replace_file.h"
#include "screen/message_line.h"

namespace meridan::hostile {
namespace {

namespace fs = std::filesystem;

using OtherWriters = ScratchDirectory;

// A session at hour 0 with the dial tuned to khz, ready to mark.
void tune(Session& session, const std::string& khz) {
  ASSERT_TRUE(session.app().start());
  ASSERT_TRUE(session.app().pass());
  ASSERT_TRUE(session.type_and_click(khz, kSetFreq));
  ASSERT_TRUE(session.app().pass());
}

TEST_F(OtherWriters, TwoWindowsOnOneHourKeepEachOthersDialMarks) {
  fs::create_directory("meridan");
  write_file("meridan/dband0.mrd", "5000 \"BOTH\"\r\n");
  Session first;
  Session second;
  tune(first, "6000");
  tune(second, "7000");
  ASSERT_TRUE(first.type_and_click("FIRST", kDialMark));
  ASSERT_TRUE(second.type_and_click("SECOND", kDialMark));
  ASSERT_TRUE(first.click(kSaveDb));
  EXPECT_EQ(first.message_line(), "Saved meridan/dband0.mrd.");
  ASSERT_TRUE(second.click(kSaveDb));
  EXPECT_EQ(second.message_line(), "Saved meridan/dband0.mrd, with 1 label another program added.");
  const std::string both =
      "5000.000000\t\"BOTH\"\r\n6000.000000\t\"FIRST\"\r\n7000.000000\t\"SECOND\"\r\n";
  EXPECT_EQ(read_file("meridan/dband0.mrd"), both);
  // The first window learns of the second's label at its next save, and loses none.
  ASSERT_TRUE(first.click(kSaveDb));
  EXPECT_EQ(first.message_line(), "Saved meridan/dband0.mrd, with 1 label another program added.");
  EXPECT_EQ(read_file("meridan/dband0.mrd"), both);
  // At the same frequency the writer's own name wins.
  ASSERT_TRUE(second.type_and_click("MINE", kDialMark));
  ASSERT_TRUE(first.type_and_click("THEIRS", kDialMark));
  ASSERT_TRUE(first.click(kSaveDb));
  ASSERT_TRUE(second.click(kSaveDb));
  EXPECT_NE(read_file("meridan/dband0.mrd").find("7000.000000\t\"MINE\""), std::string::npos);
}

TEST_F(OtherWriters, ImportWhileTheWindowRunsThenSaveDbKeepsTheImportedLabels) {
  write_file("MERIDAN.INI", "datapath=c:\\meridan\n");
  Session session;
  session.headless().set_time(TimeOfDay{14, 0, 0});
  tune(session, "7100");
  std::ostringstream out;
  std::ostringstream err;
  const std::string schedule = std::string(MERIDAN_TEST_DATA) + "/../import/fixtures/small.csv";
  ASSERT_EQ(import_main({"eibi", schedule}, out, err), kImportOk) << err.str();
  const std::string imported = read_file("meridan/dband14.mrd");
  ASSERT_NE(imported.find("\"VATICN\""), std::string::npos);
  ASSERT_TRUE(session.type_and_click("MINE", kDialMark));
  ASSERT_TRUE(session.click(kSaveDb));
  EXPECT_EQ(session.message_line(),
            "Saved meridan/dband14.mrd, with 9 labels another program added.");
  EXPECT_EQ(read_file("meridan/dband14.mrd"), imported + "7100.000000\t\"MINE\"\r\n");
}

// The three-way rule alone, case by case: `read` is what the writer read, `now` the file on
// disk, `ours` the writer's list.
// An importer-like writer replaces the hour file again and again (each version one label
// more, put in place by rename) while the database is selected: whatever version the list came
// from, the next Save DB keeps every label of the version the writer left.
TEST_F(OtherWriters, AWriterDuringTheSelectionLosesNoLabelAtTheNextSave) {
  fs::create_directory("meridan");
  const std::string hour_file = "meridan/dband0.mrd";
  std::string text;
  int versions = 0;
  const auto next_version = [&] {
    ++versions;
    text += std::to_string(1000 + versions) + ".000000\t\"W" + std::to_string(versions) + "\"\r\n";
    write_file("meridan/.writer", text);
    fs::rename("meridan/.writer", hour_file);
  };
  next_version();
  Surface surface;
  MessageLine messages{surface};
  for (int round = 0; round < 500; ++round) {
    LabelDatabase database;
    std::atomic<bool> stop{false};
    std::atomic<bool> running{false};
    std::thread writer([&] {
      running = true;
      while (!stop) next_version();
    });
    while (!running) std::this_thread::yield();
    select_database(database, "meridan", 0);
    stop = true;
    writer.join();
    ASSERT_TRUE(save_label_file(database, messages));
    const LabelList saved = labels_of_text(read_file(hour_file));
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(versions))
        << "round " << round << ": Save DB dropped labels the writer added";
    text = read_file(hour_file);
  }
}

TEST(OtherWriterRule, NewOrRenamedThereIsTakenUnlessChangedHereToo) {
  const std::string read = "100 \"A\"\n200 \"B\"\n300 \"C\"\n";
  const std::string now = "100 \"A\"\n200 \"B2\"\n300 \"C2\"\n400 \"D\"\n";
  LabelList ours;
  ours.store_label("A", 100);
  ours.store_label("B", 200);     // unchanged here, renamed there: theirs
  ours.store_label("MINE", 300);  // renamed here and there: ours
  ours.store_label("", 500);      // erased here
  EXPECT_EQ(take_labels_added_elsewhere(read, now, ours), 2);
  EXPECT_EQ(ours.find(200)->second, "B2");
  EXPECT_EQ(ours.find(300)->second, "MINE");
  EXPECT_EQ(ours.find(400)->second, "D");
  // The same file as read: nothing to take. No file read before: everything there is new.
  LabelList empty;
  EXPECT_EQ(take_labels_added_elsewhere(now, now, empty), 0);
  EXPECT_EQ(take_labels_added_elsewhere(std::nullopt, now, empty), 4);
}

TEST_F(OtherWriters, AWriterWaitsForTheLockAndGivesUpOnOneThatKeepsIt) {
  const int held = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const Result<ReplaceStatus> refused = replace_file("dband0.mrd", "x");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason(), "Another program is writing it");
  EXPECT_FALSE(fs::exists("dband0.mrd"));
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(held);
  });
  EXPECT_EQ(replace_file("dband0.mrd", "x"), ReplaceStatus::written);
  release.join();
  EXPECT_EQ(read_file("dband0.mrd"), "x");
}

}  // namespace
}  // namespace meridan::hostile
