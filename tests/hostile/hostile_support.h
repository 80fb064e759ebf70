// Helpers for the hostile-input tests: a scratch current directory and the whole program run
// on the headless platform, with its controls at their screen positions.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/headless.h"
#include "screen/layout.h"
#include "support/scratch_directory.h"

namespace meridan::hostile {

using testing::read_file;
using testing::ScratchDirectory;
using testing::write_file;

// Screen positions of the controls the tests press.
struct At {
  int x;
  int y;
};
constexpr At kSetFreq{300, 337};
constexpr At kDialMark{300, 352};
constexpr At kSaveDb{300, 367};
constexpr At kSearch{321, 412};
constexpr At kExit{568, 420};

// One run of the program on the headless platform.
class Session {
 public:
  explicit Session(SerialDevice* serial = nullptr)
      : platform_{headless_, headless_, headless_, headless_,
                  serial != nullptr ? *serial : static_cast<SerialDevice&>(headless_)} {}

  App& app() { return app_; }
  HeadlessPlatform& headless() { return headless_; }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

  // A left click at the control, then the pass that handles it.
  bool click(At at) {
    headless_.move(at.x, at.y);
    headless_.press_button(0);
    headless_.release_button(0);
    return app_.pass();
  }
  bool type_and_click(const std::string& line, At at) {
    headless_.queue_line(line);
    return click(at);
  }

  // The message line as shown, columns 3 to 76.
  std::string message_line() const {
    std::string text;
    for (int column = kMessageColumn; column < kMessageColumn + 74; ++column) {
      text += app_.surface().text_cell(kMessageRow, column);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

 private:
  HeadlessPlatform headless_;
  Platform platform_;
  std::ostringstream out_;
  std::ostringstream err_;
  App app_{platform_, out_, err_};
};

}  // namespace meridan::hostile
