// Sending the window's picture to an X11 server a strip of rows at a time: each changed
// rectangle is scaled into an image a few dozen window rows tall and put into the window from
// there, so the program keeps no client-side image of the whole window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/frame_damage.h"

namespace meridan {

// Where the scaled screen stands in a window of the given size.
struct WindowPicture {
  int width = 0;
  int height = 0;
  int scale = 1;
  int left = 0;
  int top = 0;
};

class X11Strips {
 public:
  X11Strips();
  ~X11Strips();
  X11Strips(const X11Strips&) = delete;
  X11Strips& operator=(const X11Strips&) = delete;

  // True when the window is on an X11 server whose visual for it has 32 or 16 bits a pixel
  // in true or direct colour; false (and nothing kept) for any other video driver or visual.
  bool open(SDL_Window* window);
  void close();
  bool is_open() const { return x_ != nullptr; }
  // Puts rectangles of the indexed 640 x 480 frame into the window, scaled and placed as
  // `at` says; `whole` also paints the margins around the screen black. False when Xlib
  // made no image for the strip (nothing was sent).
  bool show(const std::uint8_t* indexed, const std::vector<DamageRect>& rects,
            const WindowPicture& at, bool whole);

 private:
  struct Connection;
  std::unique_ptr<Connection> x_;
};

}  // namespace meridan
