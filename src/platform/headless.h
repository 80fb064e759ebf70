// The headless platform: framebuffer in memory, pointer, keyboard and clock driven by a
// script, serial bytes recorded. The replay tool and the tests run the program on it.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/tap_latch.h"

namespace meridan {

class HeadlessPlatform final : public Display,
                               public PointerDriver,
                               public Keyboard,
                               public Clock,
                               public SerialDevice,
                               public SecondWindow {
 public:
  HeadlessPlatform() = default;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Platform platform() { return Platform{*this, *this, *this, *this, *this, this}; }

  // What the script does.
  void set_display_available(bool available) { display_available_ = available; }
  void set_pointer_available(bool available) { pointer_available_ = available; }
  void move(int x, int y);
  void press_button(int button);
  void release_button(int button);
  // A line for the next prompt, ended with Enter (LineEnd::entered) or Escape (cancelled).
  void queue_line(std::string line, LineEnd end = LineEnd::entered) {
    typed_.push_back({std::move(line), end});
  }
  // A key pressed outside a prompt.
  void queue_key(const KeyPress& key) { keys_.push_back(key); }
  // A key and a left press in the second window (while it is open).
  void queue_window_key(const KeyPress& key) { window_keys_.push_back(key); }
  void queue_window_press(const WindowPress& press) { window_presses_.push_back(press); }
  // The monotonic count goes forward by the time from the old time of day to the new one (a
  // time earlier than the old one is taken as the next day's).
  void set_time(const TimeOfDay& time);
  void set_date(const CalendarDate& date) { date_ = date; }

  // What the program did.
  const std::string& serial_bytes() const { return serial_; }
  bool display_open() const { return display_open_; }
  // The prompt that found no typed line, if one did.
  const std::optional<std::string>& starved_prompt() const { return starved_prompt_; }
  const std::string& opened_port() const { return opened_port_; }

  // Display
  bool open() override;
  void present(const Surface& surface) override;
  void close() override;

  // PointerDriver
  bool present() const override { return pointer_available_; }
  int reset() override { return 2; }
  void show() override {}
  PointerStatus status() override;
  PressReport press(int button) override;
  void set_position(int x, int y) override;
  void set_shape(int, int, const std::uint16_t (&)[32]) override {}

  // Keyboard
  // The whole of the next queued line at once; no_input when none is queued.
  LineEnd take_keys(std::string_view prompt, std::string& line,
                    const std::function<void(std::string_view)>& echo) override;
  // The next queued key, whatever the scope: a script's keys are never meant for a prompt.
  std::optional<KeyPress> take_key(KeyScope scope) override;

  // Clock
  TimeOfDay now() override { return time_; }
  CalendarDate today() override { return date_; }
  // The script's time: the time of day as milliseconds, plus every step the script has told.
  std::int64_t monotonic_ms() override { return monotonic_ms_; }

  // SerialDevice
  SerialOpening open(int port_number, long bits_per_second) override;
  SerialWriteStatus write(std::string_view bytes) override;

  // SecondWindow: at the place it is opened at, as a window system that honours it; its
  // framebuffer is the 640 x 480 surface the program draws for it.
  bool open_window(const WindowPlace& place) override;
  void close_window() override;
  bool window_open() const override { return window_open_; }
  void present_window(const Surface&) override {}
  WindowPlace window_place() const override { return window_place_; }
  std::optional<WindowPress> take_window_press() override;
  std::optional<KeyPress> take_window_key() override;

 private:
  bool display_available_ = true;
  bool display_open_ = false;
  bool pointer_available_ = true;
  // A quick tap or a fast drag still shows the button down to one pass, as in the window.
  TapLatch pointer_;
  struct TypedLine {
    std::string text;
    LineEnd end;
  };
  std::deque<TypedLine> typed_;
  std::deque<KeyPress> keys_;
  bool window_open_ = false;
  WindowPlace window_place_;
  std::deque<KeyPress> window_keys_;
  std::deque<WindowPress> window_presses_;
  std::optional<std::string> starved_prompt_;
  TimeOfDay time_;
  CalendarDate date_;
  std::int64_t monotonic_ms_ = 0;
  std::string serial_;
  std::string opened_port_;
};

}  // namespace meridan
