// The --rigctld address text.
#include "rigctl/listen_spec.h"

#include "gtest/gtest.h"

namespace meridan {
namespace {

TEST(ListenSpec, DefaultPortAndAddress) {
  constexpr struct {
    const char* text;
    const char* host;
    int port;
  } kCases[] = {
      {"", "127.0.0.1", 4532},           {"4533", "127.0.0.1", 4533},
      {"0.0.0.0:4532", "0.0.0.0", 4532}, {"localhost:7000", "localhost", 7000},
      {"[::1]:4532", "::1", 4532},       {"65535", "127.0.0.1", 65535},
  };
  for (const auto& c : kCases) {
    auto spec = parse_listen_spec(c.text);
    // The lines below dereference the result, so a failed parse must end the test.
    ASSERT_TRUE(spec) << c.text;
    EXPECT_EQ(spec->host, c.host) << c.text;
    EXPECT_EQ(spec->port, c.port) << c.text;
  }
  // Trailing letters, empty hosts and unbracketed IPv6 text must all fail.
  for (const char* bad : {"65536", "port", "4532x", "[::1]4532", "[]:4532", "::1:4532", ":1"}) {
    EXPECT_FALSE(parse_listen_spec(bad)) << bad;
  }
  EXPECT_EQ(listen_spec_text("::1", 4532), "[::1]:4532");
  EXPECT_EQ(listen_spec_text("127.0.0.1", 4532), "127.0.0.1:4532");
}

}  // namespace
}  // namespace meridan
