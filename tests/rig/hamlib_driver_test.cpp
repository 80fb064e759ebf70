// The rig library in this process, with its dummy rig (model 1): what it says of the rig, the
// settings it takes and reads back, its model list, and the reason a rig cannot be opened.
#include "rig/hamlib_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/unique_fd.h"

namespace meridan {
namespace {

TEST(HamlibDriver, DrivesTheDummyRig) {
  HamlibDriver driver(HamlibRigSetup{1, "", "", {}});
  EXPECT_EQ(driver.describe(), "Hamlib Dummy (model 1)");
  const RigOpening opened = driver.open();
  ASSERT_TRUE(opened) << opened.reason();
  const RigFeatures& features = *opened;
  EXPECT_TRUE(features.modes[2]);   // USB
  EXPECT_FALSE(features.modes[6]);  // no FAX among its receive modes
  EXPECT_TRUE(features.agc);
  EXPECT_EQ(features.attenuator_db, 10);
  EXPECT_EQ(features.passband_hz[2][1], 2400);  // USB normal

  EXPECT_EQ(driver.set_frequency(7100000), RigResult::ok);
  EXPECT_EQ(driver.set_mode(3, features.passband_hz[3][2]), RigResult::ok);  // LSB narrow
  EXPECT_EQ(driver.set_agc(RigAgc::fast), RigResult::ok);
  EXPECT_EQ(driver.set_attenuator(features.attenuator_db), RigResult::ok);
  RigReading reading;
  ASSERT_EQ(driver.read(reading), RigResult::ok);
  EXPECT_EQ(reading.hz, 7100000);
  EXPECT_EQ(reading.mode, 3);
  driver.close();
}

TEST(HamlibDriver, KnowsItsModels) {
  // Naming a model loads only its own part of the library; the list that follows still has
  // every model, those of other makers too.
  EXPECT_EQ(hamlib_model_name(2028), "Kenwood TS-480");
  EXPECT_EQ(hamlib_model_name(3073), "Icom IC-7300");
  EXPECT_EQ(hamlib_model_name(999999), std::nullopt);
  const std::string list = hamlib_model_list();
  EXPECT_EQ(list.rfind(" Rig #  Mfg", 0), 0u);
  for (const char* row :
       {"\n     1  Hamlib                 Dummy ", "\n  2028  Kenwood                TS-480 ",
        "\n  3073  Icom                   IC-7300 "}) {
    EXPECT_NE(list.find(row), std::string::npos) << row;
  }
}

TEST(HamlibDriver, SaysWhyARigCannotBeOpenedInAFewWords) {
  // A pty with nobody at its other end: a serial rig that never answers.
  const UniqueFd master(posix_openpt(O_RDWR | O_NOCTTY));
  ASSERT_TRUE(master.valid());
  ASSERT_EQ(grantpt(master.get()), 0);
  ASSERT_EQ(unlockpt(master.get()), 0);
  const std::string silent = ptsname(master.get());
  struct Case {
    std::string device;
    std::string reason;
  };
  for (const Case& c : {Case{"/nonexistent/ttyUSB7", "No such file or directory"},
                        Case{silent, "Communication timed out"}}) {
    HamlibDriver driver(HamlibRigSetup{2028, c.device, "9600", {"timeout=100", "retry=0"}});
    EXPECT_EQ(driver.describe(), "Kenwood TS-480 (model 2028) on " + c.device);
    const RigOpening opened = driver.open();
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.code(), RigResult::lost);
    EXPECT_EQ(opened.reason(), c.reason);
  }
}

}  // namespace
}  // namespace meridan
