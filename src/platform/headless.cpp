// The headless platform's services.
#include "platform/headless.h"

#include "platform/calendar.h"
#include "platform/take_front.h"

namespace meridan {

void HeadlessPlatform::move(int x, int y) {
  pointer_.move(x, y);
}

void HeadlessPlatform::press_button(int button) {
  pointer_.press(button);
}

void HeadlessPlatform::release_button(int button) {
  pointer_.release(button);
}

bool HeadlessPlatform::open() {
  // A failed open also leaves display_open() false, even if an earlier open had succeeded.
  display_open_ = display_available_;
  return display_available_;
}

void HeadlessPlatform::present(const Surface&) {}

void HeadlessPlatform::close() {
  display_open_ = false;
}

PointerStatus HeadlessPlatform::status() {
  const PointerStatus now = pointer_.sample();
  // There are no passes of a window's events to wait for: a held release is let go as soon
  // as the sample has seen the button down.
  pointer_.settle();
  return now;
}

PressReport HeadlessPlatform::press(int button) {
  return pointer_.take_presses(button);
}

void HeadlessPlatform::set_position(int x, int y) {
  pointer_.place(x, y);
}

LineEnd HeadlessPlatform::take_keys(std::string_view prompt, std::string& line,
                                    const std::function<void(std::string_view)>& echo) {
  if (typed_.empty()) {
    // Each starved prompt overwrites the one before, so the last one is reported; `line` and
    // `echo` are left untouched.
    starved_prompt_ = std::string(prompt);
    return LineEnd::no_input;
  }
  // The entry is moved out before pop_front destroys it. Its text replaces whatever `line` held
  // and is echoed once, whole, even when it ends in Escape.
  TypedLine typed = std::move(typed_.front());
  typed_.pop_front();
  line = std::move(typed.text);
  echo(line);
  return typed.end;
}

std::optional<KeyPress> HeadlessPlatform::take_key(KeyScope) {
  return take_front(keys_);
}

bool HeadlessPlatform::open_window(const WindowPlace& place) {
  // The queues are not cleared here, so keys and presses queued before the opening are still
  // delivered.
  window_open_ = true;
  window_place_ = place;
  return true;
}

void HeadlessPlatform::close_window() {
  window_open_ = false;
  // What was meant for the window goes with it.
  window_keys_.clear();
  window_presses_.clear();
}

std::optional<WindowPress> HeadlessPlatform::take_window_press() {
  return take_front(window_presses_);
}

std::optional<KeyPress> HeadlessPlatform::take_window_key() {
  return take_front(window_keys_);
}

SerialOpening HeadlessPlatform::open(int port_number, long) {
  // Any port number succeeds and the speed is ignored. Bytes recorded earlier stay, so serial_
  // runs on across openings.
  opened_port_ = "COM" + std::to_string(port_number);
  return SerialPort{opened_port_};
}

SerialWriteStatus HeadlessPlatform::write(std::string_view bytes) {
  serial_.append(bytes);
  return SerialWriteStatus::sent;
}

void HeadlessPlatform::set_time(const TimeOfDay& time) {
  const auto seconds = [](const TimeOfDay& t) {
    return (t.hours * kMinutesPerHour + t.minutes) * kSecondsPerMinute + t.seconds;
  };
  constexpr int kSecondsPerDay = kMinutesPerDay * kSecondsPerMinute;
  // The remainder of a negative difference is negative in C++, hence the added day and second
  // remainder. From 23:59:30 to 00:00:10 the difference is -86360, which becomes 40 seconds;
  // setting the same time again gives 0, not a full day.
  const int forward =
      ((seconds(time) - seconds(time_)) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  monotonic_ms_ += static_cast<std::int64_t>(forward) * 1000;
  // Stored last, since the step above is measured from the old time.
  time_ = time;
}

}  // namespace meridan
