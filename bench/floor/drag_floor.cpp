// The floor a drag step is measured against: the least a program with an X11 window (plain
// Xlib) can do for each pointer motion with the button held. It writes one frequency command
// to the serial line ("F" and eight digits, as the program's line sends it) and puts one small
// image into the window (the 2 x 16 screen-pixel box at the pointer at scale 2, the old column
// and the new) with a flush. It waits for the window system in poll() on the X connection, as
// a main loop that also watches other descriptors must, or with "next" in XNextEvent.
//   meridan-drag-floor DEVICE [next]   (the window is titled MERIDAN, 1280 x 960, centred)
// The device is opened as the program opens its line (raw_line.h).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstring>
#include <vector>

#include "raw_line.h"

namespace {

constexpr int kScale = 2;
constexpr int kWidth = 640 * kScale;
constexpr int kHeight = 480 * kScale;
// The box sent each step, in window pixels: two screen columns, one glyph tall.
constexpr int kBoxWidth = 2 * kScale;
constexpr int kBoxHeight = 16 * kScale;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return 2;
  const bool wait_in_next_event = argc == 3 && std::strcmp(argv[2], "next") == 0;
  const int line = open_raw_line(argv[1]);
  if (line < 0) return 1;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  const int x = (DisplayWidth(display, screen) - kWidth) / 2;
  const int y = (DisplayHeight(display, screen) - kHeight) / 2;
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, kWidth,
                                            kHeight, 0, 0, BlackPixel(display, screen));
  XStoreName(display, window, "MERIDAN");
  XSelectInput(display, window,
               ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
  XMapWindow(display, window);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, screen));
  const int depth = DefaultDepth(display, screen);
  // Yellow in 32-bit pixels, as a 24-bit display such as the bench's Xvfb takes them.
  std::vector<unsigned int> pixels(kBoxWidth * kBoxHeight, 0x00ffff00);
  XImage* box = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(depth),
                             ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), kBoxWidth,
                             kBoxHeight, 32, kBoxWidth * 4);
  if (box == nullptr) return 1;
  XFlush(display);

  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  bool held = false;
  for (;;) {
    if (!wait_in_next_event && XPending(display) == 0) {
      if (poll(&connection, 1, -1) < 0) continue;
      if (XPending(display) == 0) continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
      XFlush(display);
    } else if (event.type == ButtonPress) {
      held = true;
    } else if (event.type == ButtonRelease) {
      held = false;
    } else if (event.type == MotionNotify && held) {
      const int at = event.xmotion.x / kScale;
      if (!send_column(line, at)) return 1;
      const int left = (at - 1) * kScale;
      const int top = event.xmotion.y / kBoxHeight * kBoxHeight;
      XPutImage(display, window, gc, box, 0, 0, left, top, kBoxWidth, kBoxHeight);
      XFlush(display);
    }
  }
}
