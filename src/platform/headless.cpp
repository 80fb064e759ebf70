// The headless platform's services.
#include "platform/headless.h"

namespace meridan {

void HeadlessPlatform::move(int x, int y) {
  x_ = x;
  y_ = y;
}

void HeadlessPlatform::press_button(int button) {
  if (button < 0 || button > 1) return;
  buttons_ = static_cast<std::uint16_t>(buttons_ | (1u << button));
  release_waiting_[button] = false;
  pressed_since_sample_[button] = true;
  ButtonPresses& p = presses_[button];
  ++p.count;
  p.x = x_;
  p.y = y_;
}

void HeadlessPlatform::release_button(int button) {
  if (button < 0 || button > 1) return;
  if (pressed_since_sample_[button]) {
    release_waiting_[button] = true;
    return;
  }
  buttons_ = static_cast<std::uint16_t>(buttons_ & ~(1u << button));
}

bool HeadlessPlatform::open() {
  display_open_ = display_available_;
  return display_available_;
}

void HeadlessPlatform::present(const Surface&) {}

void HeadlessPlatform::close() {
  display_open_ = false;
}

PointerStatus HeadlessPlatform::status() {
  const PointerStatus now{buttons_, x_, y_};
  for (int button = 0; button < 2; ++button) {
    pressed_since_sample_[button] = false;
    if (release_waiting_[button]) {
      release_waiting_[button] = false;
      buttons_ = static_cast<std::uint16_t>(buttons_ & ~(1u << button));
    }
  }
  return now;
}

PressReport HeadlessPlatform::press(int button) {
  if (button < 0 || button > 1) return PressReport{buttons_, 0, 0, 0};
  ButtonPresses& p = presses_[button];
  const PressReport report{buttons_, p.count, p.x, p.y};
  p.count = 0;
  return report;
}

void HeadlessPlatform::set_position(int x, int y) {
  move(x, y);
}

LineEnd HeadlessPlatform::take_keys(std::string_view prompt, std::string& line,
                                    const std::function<void(std::string_view)>& echo) {
  if (typed_.empty()) {
    starved_prompt_ = std::string(prompt);
    return LineEnd::no_input;
  }
  TypedLine typed = std::move(typed_.front());
  typed_.pop_front();
  line = std::move(typed.text);
  echo(line);
  return typed.end;
}

SerialOpenResult HeadlessPlatform::open(int port_number, long) {
  opened_port_ = "COM" + std::to_string(port_number);
  return SerialOpenResult{SerialOpenStatus::ok, opened_port_, {}};
}

SerialWriteStatus HeadlessPlatform::write(std::string_view bytes) {
  serial_.append(bytes);
  return SerialWriteStatus::sent;
}

}  // namespace meridan
