// A start-up error goes to a desktop message box, with the words printed, exactly when
// nobody reads the program's standard output.
#include "app/startup_errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless.h"
#include "support/scratch_directory.h"

namespace meridan {
namespace {

struct Box final : ErrorBox {
  void show(std::string_view title, std::string_view text) override {
    shown.push_back(std::string(title) + "|" + std::string(text));
  }
  std::vector<std::string> shown;
};

class StartupErrorsTest : public testing::ScratchDirectory {
 protected:
  // Runs the program's start-up with MERIDAN.INI holding `ini` (none when empty), its standard
  // output a terminal or not; returns what reached the output. The box's calls are in box_.
  std::string start_up(const std::string& ini, bool out_is_terminal, bool display = true) {
    if (!ini.empty()) testing::write_file("MERIDAN.INI", ini);
    std::ostringstream out;
    std::ostringstream err;
    {
      StartupErrors errors(out, out_is_terminal, box_);
      HeadlessPlatform headless;
      headless.set_display_available(display);
      Platform platform = headless.platform();
      App app(platform, out, err);
      started_ = app.start();
      if (started_) {
        errors.started();
        out << "Mouse Driver not present\n";  // printed by a running program: never boxed
      }
    }
    return out.str();
  }

  Box box_;
  bool started_ = false;
};

constexpr const char* kBadPort = "port=COM9\nbaud=1200\ndatapath=c:\\meridan\ntimeshift=0\n";
constexpr const char* kBadSpeed = "port=COM1\nbaud=0\ndatapath=c:\\meridan\ntimeshift=0\n";

TEST_F(StartupErrorsTest, AnErrorThatEndsStartUpIsBoxedWithItsWordsWhenNoTerminalReadsThem) {
  struct Case {
    const char* ini;
    std::string words;
  };
  const std::vector<Case> cases = {
      {kBadPort, "COM9 is an invalid port name.\nPlease check your MERIDAN.INI file."},
      {kBadSpeed,
       "0 is not a speed the serial port can use (baud= must be 1 to 115200).\n"
       "Please check your MERIDAN.INI file."},
  };
  for (const Case& c : cases) {
    box_.shown.clear();
    const std::string printed = start_up(c.ini, false);
    EXPECT_FALSE(started_);
    // The output still gets every character, in order.
    EXPECT_EQ(printed, c.words + "\n");
    ASSERT_EQ(box_.shown.size(), 1u) << c.ini;
    EXPECT_EQ(box_.shown[0], "MERIDAN|" + c.words);
  }
}

TEST_F(StartupErrorsTest, NoBoxWhenATerminalShowsTheError) {
  const std::string printed = start_up(kBadPort, true);
  EXPECT_EQ(printed, "COM9 is an invalid port name.\nPlease check your MERIDAN.INI file.\n");
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(StartupErrorsTest, NoBoxOnceStartUpFinished) {
  const std::string printed = start_up("", false);
  EXPECT_TRUE(started_);
  EXPECT_EQ(printed, "Mouse Driver not present\n");
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(StartupErrorsTest, TheBlankLinesAroundTheWordsAreLeftOut) {
  start_up("", false, false);
  EXPECT_FALSE(started_);
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0],
            "MERIDAN|Unable to proceed.\nRequires VGA adapter\n   with appropriate monitor.");
}

TEST_F(StartupErrorsTest, NothingPrintedNothingShown) {
  std::ostringstream out;
  { StartupErrors errors(out, false, box_); }
  EXPECT_TRUE(box_.shown.empty());
  // The stream has its own buffer back: writing after the copy has gone is safe.
  out << "after";
  EXPECT_EQ(out.str(), "after");
}

}  // namespace
}  // namespace meridan
