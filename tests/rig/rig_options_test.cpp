// Remembering the receiver choice in MERIDAN.RIG: what each kind of start does to the file,
// and the one message a file that cannot be written gives.
#include "rig/rig_options.h"

#include <gtest/gtest.h>

#include <filesystem>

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
  EXPECT_EQ(remember_rig_choice(RigOptions{}).status, RememberStatus::unchanged);
  EXPECT_EQ(read_file(path_), "rig=1\n");

  const RigOptions chosen = given(2028);
  const RememberResult remembered = remember_rig_choice(chosen);
  EXPECT_EQ(remembered.status, RememberStatus::remembered);
  EXPECT_EQ(remembered.error, "");
  EXPECT_EQ(read_file(path_), rig_file_text(chosen));

  RigOptions none;
  none.given = true;
  none.forget = true;
  EXPECT_EQ(remember_rig_choice(none).status, RememberStatus::forgotten);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(RememberRigChoice, AFileThatCannotBeWrittenSaysSo) {
  std::filesystem::create_directory(path_);  // not even root can rename a file over it
  const RememberResult result = remember_rig_choice(given(2028));
  EXPECT_EQ(result.status, RememberStatus::failed);
  EXPECT_EQ(result.error, "Could not update MERIDAN.RIG; the receiver choice is not remembered.");
}

}  // namespace
}  // namespace meridan
