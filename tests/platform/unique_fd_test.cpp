// The descriptor owner: each descriptor is closed once, by whoever holds it last, and
// closing leaves a failure's errno alone.
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace meridan {
namespace {

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

class UniqueFdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(ends), 0); }
  void TearDown() override {
    for (int fd : ends) {
      if (is_open(fd)) ::close(fd);
    }
  }
  int ends[2] = {-1, -1};
};

TEST_F(UniqueFdTest, TheLastHolderClosesItOnce) {
  {
    UniqueFd first(ends[0]);
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), ends[0]);
    UniqueFd third;
    third = std::move(second);
    EXPECT_TRUE(is_open(ends[0]));
  }
  EXPECT_FALSE(is_open(ends[0]));
}

TEST_F(UniqueFdTest, ResetClosesWhatWasHeldAndReleaseGivesItUp) {
  UniqueFd fd(ends[0]);
  fd.reset(ends[1]);
  EXPECT_FALSE(is_open(ends[0]));
  EXPECT_EQ(fd.release(), ends[1]);
  EXPECT_FALSE(fd.valid());
  fd.reset();
  EXPECT_TRUE(is_open(ends[1]));
}

TEST_F(UniqueFdTest, ClosingKeepsErrnoAndCloseReportsHowItWent) {
  {
    UniqueFd fd(ends[0]);
    errno = ENOSPC;
  }
  EXPECT_EQ(errno, ENOSPC);
  UniqueFd fd(ends[1]);
  EXPECT_EQ(fd.close(), 0);
  EXPECT_FALSE(is_open(ends[1]));
  EXPECT_EQ(fd.close(), 0);  // nothing held: nothing to close
  UniqueFd stale(ends[1]);   // already closed
  EXPECT_EQ(stale.close(), EBADF);
}

}  // namespace
}  // namespace meridan
