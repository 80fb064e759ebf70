// The whole program (headless) with a receiver behind the rig backend: the App, its platform,
// the receiver and the passes, presses and waits the rig tests drive it with.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "platform/headless.h"
#include "rig/rig_receiver.h"
#include "support/scratch_directory.h"

namespace meridan::testing {

class RigAppTest : public ScratchDirectory {
 protected:
  // The receiver goes first, while the rig it talks to is still there.
  void TearDown() override {
    receiver_.reset();
    ScratchDirectory::TearDown();
  }

  // The program started with `driver` as its receiver (tried again every 200 ms while it does
  // not answer), and its first pass.
  void start_with(std::unique_ptr<RigDriver> driver) {
    RigReceiverSettings settings;
    settings.retry_interval = std::chrono::milliseconds(200);
    receiver_ = std::make_unique<RigReceiver>(std::move(driver), settings);
    app_.use_receiver(*receiver_);
    ASSERT_TRUE(app_.start());
    receiver_->start();
    pass();
  }
  void pass() { ASSERT_TRUE(app_.pass()); }
  // The rig given time to take what the passes wanted, then a pass for what it reported.
  void settle() {
    ASSERT_TRUE(receiver_->wait_idle(std::chrono::seconds(20)));
    pass();
  }
  // A press and release at (x, y), each seen by a pass, then the rig given time to take it.
  void click(int x, int y) {
    headless_.move(x, y);
    headless_.press_button(0);
    pass();
    headless_.release_button(0);
    pass();
    settle();
  }
  std::string text(int row, int col, std::size_t n) const {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
      out += app_.surface().text_cell(row, col + static_cast<int>(i));
    }
    return out;
  }
  // Passes until `done` holds (at most `limit`); the time it took.
  template <typename Done>
  std::chrono::milliseconds passes_until(Done done,
                                         std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      pass();
      // What the passes wait for comes with the receiver's reports, which wake this.
      pollfd wake{receiver_->wake_fd(), POLLIN, 0};
      ::poll(&wake, 1, 100);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  HeadlessPlatform headless_;
  Platform platform_ = headless_.platform();
  std::ostringstream out_;
  App app_{platform_, out_, out_};
  std::unique_ptr<RigReceiver> receiver_;
};

}  // namespace meridan::testing
