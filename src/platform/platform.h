// The narrow interface between the program and the machine it runs on: display, pointer
// driver, keyboard, time of day and serial device, and a second window. The SDL2 window and the
// headless replay platform both implement it; nothing above app/ knows which one is in use.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace meridan {

class Surface;

class Display {
 public:
  virtual ~Display() = default;
  // Switches to the 640 x 480, 16-colour screen; false when there is no suitable display.
  virtual bool open() = 0;
  // Shows the framebuffer; cheap when nothing changed since the last call.
  virtual void present(const Surface& surface) = 0;
  // Clears the display and returns to the state before open().
  virtual void close() = 0;
};

// Button state word: bit 0 left button down, bit 1 right button down.
struct PointerStatus {
  std::uint16_t buttons = 0;
  int x = 0;
  int y = 0;
};

struct PressReport {
  std::uint16_t buttons = 0;  // button state at the time of the query
  int count = 0;              // presses since the previous query of the same button
  int x = 0;                  // position of the last press
  int y = 0;
};

class PointerDriver {
 public:
  virtual ~PointerDriver() = default;
  // True when a pointing device with its driver is there at all.
  virtual bool present() const = 0;
  // Resets the driver; returns the number of buttons, 0 when the driver is not ready.
  virtual int reset() = 0;
  // Makes the cursor visible.
  virtual void show() = 0;
  // Current button state and hot-spot position.
  virtual PointerStatus status() = 0;
  // Presses of button (0 left, 1 right) since the last query of it; resets the count.
  virtual PressReport press(int button) = 0;
  // Moves the hot spot at once; the next status reports the new position.
  virtual void set_position(int x, int y) = 0;
  // Cursor image: 16 words of screen mask, then 16 of cursor mask, bit 15 leftmost.
  virtual void set_shape(int hot_x, int hot_y, const std::uint16_t (&masks)[32]) = 0;
};

enum class LineEnd {
  entered,    // the user pressed Enter
  cancelled,  // the user pressed Escape: the prompt is left with no action
  waiting,    // the line is not finished yet: ask again on the next pass
  quit,       // the user closed the program while the prompt waited
  no_input,   // no line can ever come (a script ran out of typed lines): stop at once
};

// A key pressed outside a prompt.
enum class Key {
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  escape,
  enter,
  tab,
  shift_tab,
  up,
  down,
  page_up,
  page_down,
  home,
  end,
  backspace,
  character,  // one printable ASCII character, in KeyPress::ch
};

struct KeyPress {
  Key key = Key::character;
  char ch = 0;
};

// Which keys take_key may take: with `commands`, only the keys that never reach a prompt (the
// function keys, arrows, Tab and the like); the text keys wait for the next prompt.
enum class KeyScope { commands, all };

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A prompt opens now: keys typed before it that were not meant for it (a line already
  // ended, or typed well before this moment) are dropped.
  virtual void begin_line() {}
  // Takes the keys typed for the prompt shown since the last call into `line` (the text
  // typed so far), up to Enter or Escape; never waits. `echo` is called with the text typed
  // so far after every change.
  virtual LineEnd take_keys(std::string_view prompt, std::string& line,
                            const std::function<void(std::string_view)>& echo) = 0;
  // The oldest key pressed outside a prompt that `scope` allows, or nothing; never waits.
  virtual std::optional<KeyPress> take_key(KeyScope /*scope*/) { return std::nullopt; }
};

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// A day of the calendar: year, month 1-12, day of the month 1-31.
struct CalendarDate {
  int year = 2026;
  int month = 1;
  int day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day now.
  virtual TimeOfDay now() = 0;
  // The date of the day now() falls on.
  virtual CalendarDate today() = 0;
  // A count of milliseconds that only ever goes forward (it does not follow the time of day
  // when that is set or jumps): for waits such as a scan's settle time.
  virtual std::int64_t monotonic_ms() = 0;
};

// A serial port open: the device its name was mapped to, for messages.
struct SerialPort {
  std::string device;
};

enum class SerialOpenFailure { not_found, permission_denied, busy, bad_speed, failed };

// How an open failed, and the device it was tried on; the Result's reason is the system's own
// words (empty when it has none).
struct SerialRefusal {
  SerialOpenFailure kind = SerialOpenFailure::failed;
  std::string device;
};

using SerialOpening = Result<SerialPort, SerialRefusal>;

enum class SerialWriteStatus {
  sent,      // every byte has left
  lost,      // the device failed; nothing more could be sent
  restored,  // the device had failed or stalled, and the bytes have left
  stalled,   // the line takes no bytes (the far end stopped reading): not all have left
};

// Whether the line can take the next command now, for a pass that must not wait on it.
struct SerialLineState {
  bool free = true;
  // stalled: nothing has left for a while; restored: the stalled line moves again; lost: the
  // device failed; sent: nothing to tell.
  SerialWriteStatus news = SerialWriteStatus::sent;
  // While not free: when it is worth asking again.
  std::chrono::steady_clock::time_point free_at{};
};

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // Opens port COMn (n = 1..4) at the given speed, 8 data bits, no parity, 1 stop bit.
  virtual SerialOpening open(int port_number, long bits_per_second) = 0;
  // Writes the bytes and returns once they have left, or a few seconds at most.
  virtual SerialWriteStatus write(std::string_view bytes) = 0;

  // Writing without waiting. A line that always keeps up (the default) is always free and
  // takes each command whole at once.
  // Serves the command on its way (what the line had no room for goes on) and says whether
  // the line can take another now. `waited` says commands wait for it: a line that keeps its
  // own count of bytes not yet sent is asked then, and only then.
  virtual SerialLineState line_state(bool /*waited*/) { return {}; }
  // Hands a command to a free line without waiting for it to leave.
  virtual SerialWriteStatus start_write(std::string_view bytes) { return write(bytes); }
  // Waits, a few seconds at most, until everything handed over has left.
  virtual SerialWriteStatus drain() { return SerialWriteStatus::sent; }
};

// Where a window of the desktop sits and how big it is, in the screen's pixels.
struct WindowPlace {
  bool placed = false;  // x and y hold a place; otherwise the window system chooses one
  int x = 0;
  int y = 0;
  int width = 640;
  int height = 480;
};

// A left press in a second window, at a pixel of its 640 x 480 surface.
struct WindowPress {
  int x = 0;
  int y = 0;
};

// A second window beside the screen (the station list): a 640 x 480 surface of its own, with
// its own presses and keys; a press or a key in it never reaches the screen's pointer or
// keyboard.
class SecondWindow {
 public:
  virtual ~SecondWindow() = default;
  // Opens it at the place (or where the window system puts it); false when it cannot be.
  virtual bool open_window(const WindowPlace& place) = 0;
  virtual void close_window() = 0;
  virtual bool window_open() const = 0;
  // Shows the surface; cheap when nothing changed since the last call.
  virtual void present_window(const Surface& surface) = 0;
  // Where it is now (while open), or was when it closed.
  virtual WindowPlace window_place() const = 0;
  // The oldest left press in it, or nothing; never waits.
  virtual std::optional<WindowPress> take_window_press() = 0;
  // The oldest key pressed in it, or nothing; never waits.
  virtual std::optional<KeyPress> take_window_key() = 0;
  // True once after the user closed it with the window system's close button.
  virtual bool take_window_closed() { return false; }
};

// The five services, handed to the application by reference, and the second window where the
// platform has one.
struct Platform {
  Display& display;
  PointerDriver& pointer;
  Keyboard& keyboard;
  Clock& clock;
  SerialDevice& serial;
  SecondWindow* second_window = nullptr;
};

}  // namespace meridan
