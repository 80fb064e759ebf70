// The receiver's command language: the command memory, send_command with its letter rules,
// the re-send of the remembered settings, and the messages when the line fails.
#include "link/link.h"

namespace meridan {

namespace {

// Hands each command to the attached receiver or, without one, to the serial line, after
// remembering it by its letter. What the line cannot take yet is queued, and serve_line passes it
// on when line_wake's time has come, or drain_line at the end. While anything waits, new commands
// join the queue, so none overtakes an older one. The device's results all go through report,
// which shows the user the failures and recoveries.
constexpr const char* kLostMessage = "Serial port failed: the receiver gets no commands.";
constexpr const char* kRestoredMessage = "Serial port back: the receiver gets commands again.";
constexpr const char* kStalledMessage = "Serial line stalled: the receiver is not taking commands.";

}  // namespace

std::string* CommandMemory::slot(char letter) {
  switch (letter) {
    case 'A':
      return &a;
    case 'B':
      return &b;
    case 'C':
      return &c;
    case 'D':
      return &d;
    case 'E':
      return &e;
    case 'F':
      return &f;
    case 'G':
      return &g;
    case 'I':
      return &i;
    default:
      return nullptr;
  }
}

void Link::send_command(std::string_view command) {
  if (command.empty()) return;
  // Slots keep the whole command, however long, so the file written at exit holds exactly
  // what was sent.
  if (std::string* slot = memory_.slot(command.front())) *slot = std::string(command);
  send_string(command, command.front() == 'F');
  // The H command goes out or is queued first, so the settings follow it.
  if (command.front() == 'H') resend_settings();
}

void Link::resend_settings() {
  for (const std::string* slot :
       {&memory_.a, &memory_.b, &memory_.d, &memory_.f, &memory_.g, &memory_.i}) {
    send_string(*slot);
  }
}

void Link::send_string(std::string_view text, bool lone_frequency) {
  if (text.empty()) return;
  // With a receiver attached the queue is left alone: commands already waiting there still go to
  // the line.
  if (receiver_) {
    receiver_->send(text);
    return;
  }
  if (waiting_.empty()) {
    const SerialLineState line = device_.line_state(false);
    report(line.news);
    if (line.free) {
      report(device_.start_write(text));
      return;
    }
    // Set only when the queue was empty; later arrivals wait for the same moment.
    wake_at_ = line.free_at;
  }
  if (lone_frequency) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      // With F00113000 and D4 waiting, a lone F00114000 leaves D4, then F00114000.
      if (it->lone_frequency) {
        waiting_.erase(it);
        break;  // there is never more than one
      }
    }
  }
  waiting_.push_back(Waiting{std::string(text), lone_frequency});
}

void Link::serve_line() {
  while (!waiting_.empty()) {
    const SerialLineState line = device_.line_state(true);
    report(line.news);
    if (!line.free) {
      wake_at_ = line.free_at;
      return;
    }
    // The text is moved out first because pop_front destroys the entry that holds it.
    const std::string text = std::move(waiting_.front().text);
    waiting_.pop_front();
    report(device_.start_write(text));
  }
}

std::optional<std::chrono::steady_clock::time_point> Link::line_wake() const {
  if (waiting_.empty()) return std::nullopt;
  return wake_at_;
}

void Link::drain_line() {
  // Writing already begun is drained before the queue, which keeps the order of sending.
  report(device_.drain());
  while (!waiting_.empty()) {
    const std::string text = std::move(waiting_.front().text);
    waiting_.pop_front();
    report(device_.write(text));
  }
}

void Link::report(SerialWriteStatus status) {
  switch (status) {
    case SerialWriteStatus::sent:
      return;
    case SerialWriteStatus::lost:
      messages_.show({kLostMessage, MessageTone::failure});
      return;
    case SerialWriteStatus::restored:
      messages_.show({kRestoredMessage, MessageTone::success});
      return;
    case SerialWriteStatus::stalled:
      messages_.show({kStalledMessage, MessageTone::failure});
      return;
  }
}

}  // namespace meridan
