// The --rigctld address text.
#include "rigctl/listen_address.h"

#include "gtest/gtest.h"

namespace meridan {
namespace {

TEST(ListenAddress, DefaultPortAndAddress) {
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
    auto address_text = parse_listen_address(c.text);
    // Stops here on failure, since the result is dereferenced next.
    ASSERT_TRUE(address_text) << c.text;
    EXPECT_EQ(address_text->host, c.host) << c.text;
    EXPECT_EQ(address_text->port, c.port) << c.text;
  }
  // 65536 is one above the highest port, and an IPv6 host without brackets is refused.
  for (const char* bad : {"65536", "port", "4532x", "[::1]4532", "[]:4532", "::1:4532", ":1"}) {
    EXPECT_FALSE(parse_listen_address(bad)) << bad;
  }
  EXPECT_EQ(listen_address_text("::1", 4532), "[::1]:4532");
  EXPECT_EQ(listen_address_text("127.0.0.1", 4532), "127.0.0.1:4532");
}

}  // namespace
}  // namespace meridan
