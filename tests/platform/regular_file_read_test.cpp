// The bounded reader of the program's own files: the limit tells a file that fits from one that
// goes on, and the reasons of what cannot be read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/regular_file.h"

namespace meridan {
namespace {

// Writes files of chosen sizes into a temporary folder made for each test and reads them back
// through both readers. read_regular_file_with_state describes the outcome in separate fields,
// including a partial read, while read_regular_file gives either the whole content or a reason in
// words.
class RegularFileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array, not
    // a pointer to a literal.
    char folder[] = "/tmp/meridan-read-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }
  std::string folder_;
};

// A limit equal to the size still fits: 5 bytes under limit 5 are complete, whereas 6 bytes come
// back as the first 5 with cut set.
TEST_F(RegularFileRead, TheLimitTellsAFileThatFitsFromOneThatGoesOn) {
  struct Case {
    std::size_t size;
    std::size_t limit;
    bool cut;
  };
  // Around the limit, and around the reader's own chunk of 64 KiB.
  for (const Case c :
       {Case{0, 0, false}, Case{5, 5, false}, Case{6, 5, true}, Case{65536, 65536, false},
        Case{65537, 65536, true}, Case{200000, 65537, true}, Case{200000, kWholeFile, false}}) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
    const std::string bytes(c.size, 'x');
    const std::string path = write("file", bytes);
    const FileRead read = read_regular_file_with_state(path, c.limit);
    EXPECT_EQ(read.status, OpenStatus::opened);
    EXPECT_EQ(read.cut, c.cut);
    EXPECT_EQ(read.complete, !c.cut);
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, bytes.substr(0, c.limit));
    // A cut read reports kind other even though the path is a regular file, so its state cannot
    // pass for that of a file read to the end.
    EXPECT_EQ(read.state.kind, c.cut ? FileState::Kind::other : FileState::Kind::regular);
    const Result<std::string> whole = read_regular_file(path, c.limit);
    EXPECT_EQ(bool(whole), !c.cut);
    if (c.cut) {
      EXPECT_EQ(whole.reason(), "It is larger than " + std::to_string(c.limit) + " bytes");
    }
  }
}

TEST_F(RegularFileRead, WhatCannotBeReadSaysWhy) {
  const Result<std::string> missing = read_regular_file(folder_ + "/none");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.reason(), "No such file or directory");
  EXPECT_EQ(read_regular_file_with_state(folder_ + "/none").status, OpenStatus::missing);

  const Result<std::string> folder = read_regular_file(folder_);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.reason(), "Is a directory");

  // The link is followed to the device, which gets a status of its own and no bytes, unlike an
  // empty regular file, whose bytes are present but empty. The clean-up removes the link and not
  // its target.
  const std::string link = folder_ + "/null";
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  EXPECT_FALSE(read_regular_file(link));
  const FileRead null_read = read_regular_file_with_state(link);
  EXPECT_EQ(null_read.status, OpenStatus::null_device);
  EXPECT_FALSE(null_read.bytes);
}

}  // namespace
}  // namespace meridan
