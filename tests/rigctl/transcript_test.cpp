// Exchanges of real clients with the running program, recorded through a logging proxy
// (transcripts/capture.sh), replayed line by line: every line is answered, as it was then.
#include <fstream>
#include <string>
#include <vector>

#include "fake_rig.h"
#include "gtest/gtest.h"
#include "rigctl/rigctl_protocol.h"

namespace meridan {
namespace {

struct Exchange {
  std::string line;   // what the client sent
  std::string reply;  // what it was answered, line ends included
};

std::vector<Exchange> read_transcript(const std::string& name) {
  std::ifstream in(std::string(MERIDAN_TEST_DATA) + "/transcripts/" + name);
  std::vector<Exchange> exchanges;
  for (std::string text; std::getline(in, text);) {
    if (text.rfind("> ", 0) == 0) {
      exchanges.push_back({text.substr(2), ""});
    } else if (text.rfind("< ", 0) == 0 && !exchanges.empty()) {
      exchanges.back().reply += text.substr(2) + "\n";
    }
  }
  return exchanges;
}

class Transcript : public ::testing::TestWithParam<const char*> {};

TEST_P(Transcript, EveryLineIsAnsweredAsRecorded) {
  const std::vector<Exchange> exchanges = read_transcript(GetParam());
  ASSERT_GT(exchanges.size(), 10u) << GetParam();
  // The program was recorded with the built-in settings: 1130 kHz, AM.
  FakeRig rig;
  rig.hz = 1130000;
  for (const Exchange& exchange : exchanges) {
    EXPECT_FALSE(exchange.reply.empty()) << "unanswered: " << exchange.line;
    EXPECT_EQ(exchange.reply.find("RPRT -"), std::string::npos) << exchange.line;
    EXPECT_EQ(answer_rigctl_line(exchange.line, rig).text, exchange.reply) << exchange.line;
  }
}

INSTANTIATE_TEST_SUITE_P(RealClients, Transcript,
                         ::testing::Values("grig.txt", "fldigi.txt", "python3.txt"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace meridan
