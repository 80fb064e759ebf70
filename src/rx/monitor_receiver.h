// The receiver monitor inside MERIDAN: every command, decoded as the stand-in receiver prints
// it, is appended to a text file instead of going to a receiver.
#pragma once

#include <string>

#include "link/receiver.h"
#include "rx/command_decoder.h"
#include "rx/monitor_lines.h"

namespace meridan {

inline constexpr std::string_view kMonitorFile = "MONITOR.TXT";

class MonitorReceiver final : public Receiver {
 public:
  // Appends to `path` (made when missing).
  explicit MonitorReceiver(std::string path) : path_(std::move(path)) {}
  ~MonitorReceiver() override;

  void send(std::string_view command) override;
  // The settings re-sent in this pass are written as their one line.
  void commit() override;
  std::vector<ReceiverReport> take_reports() override;
  int wake_fd() const override { return -1; }

 private:
  void write(const std::vector<std::string>& lines);

  std::string path_;
  CommandDecoder decoder_;
  MonitorLines lines_;
  bool failed_ = false;
  bool said_failure_ = false;
};

}  // namespace meridan
