// Helpers shared by the label tests: a scratch current directory, files, and the list as data.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "labels/label_list.h"

namespace meridan::test {

using Labels = std::vector<std::pair<double, std::string>>;

inline Labels labels_of(const LabelList& list) {
  return Labels(list.begin(), list.end());
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs each test in a fresh empty current directory, since the common file and the data
// directory are found relative to it.
class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "labels-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::permissions(scratch_ / "meridan", std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(scratch_, ignored);
  }

  std::filesystem::path home_;
  std::filesystem::path scratch_;
};

}  // namespace meridan::test
