// The monitor's message fits the message line and keeps the file's name in view.
#include "rig/rig_source.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(MonitorText, FitsTheMessageLineAndKeepsTheFileName) {
  struct Case {
    const char* path;
    const char* home;
    const char* said;
  };
  const Case cases[] = {
      {"/home/ann/MONITOR.TXT", "/home/ann",
       "Receiver monitor: every command is written to ~/MONITOR.TXT."},
      {"/home/ann/.local/share/meridan/MONITOR.TXT", "/home/ann",
       "Receiver monitor: every command is written to ...hare/meridan/MONITOR.TXT."},
      {"/srv/MONITOR.TXT", nullptr,
       "Receiver monitor: every command is written to /srv/MONITOR.TXT."},
      // A home that is only the start of another folder's name is not that folder.
      {"/home/annie/MONITOR.TXT", "/home/ann",
       "Receiver monitor: every command is written to /home/annie/MONITOR.TXT."},
  };
  for (const Case& c : cases) {
    const std::string said = monitor_text(c.path, c.home);
    EXPECT_EQ(said, c.said) << c.path;
    EXPECT_LE(said.size(), 74u) << c.path;
  }
}

}  // namespace
}  // namespace meridan
