// Decoding the commands and appending their lines to the monitor's file.
#include "rx/monitor_receiver.h"

#include <fstream>

namespace meridan {

// Writes the re-sent settings still collected in lines_, which would otherwise be lost with the
// object.
MonitorReceiver::~MonitorReceiver() {
  write(lines_.flush());
}

void MonitorReceiver::send(std::string_view command) {
  // The decoder keeps an unfinished command between calls, so one command may arrive split over
  // several sends.
  for (const DecodedCommand& decoded : decoder_.feed(command)) write(lines_.add(decoded));
}

void MonitorReceiver::commit() {
  write(lines_.flush());
}

std::vector<ReceiverReport> MonitorReceiver::take_reports() {
  if (!failed_ || said_failure_) return {};
  said_failure_ = true;
  ReceiverReport report;
  report.text = "The receiver monitor cannot write " + path_ + ".";
  return {report};
}

void MonitorReceiver::write(const std::vector<std::string>& lines) {
  // Collected repeats yield no lines, so they don't open the file.
  if (lines.empty()) return;
  std::ofstream out(path_, std::ios::app);
  for (const std::string& line : lines) out << line << '\n';
  // Covers a failed open too; failed_ is never reset, and take_reports tells of it once.
  if (!out) failed_ = true;
}

}  // namespace meridan
