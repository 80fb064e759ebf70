// The window that stands in for the 640 x 480 screen: scaled by a whole factor, F11 for full
// screen, the framebuffer with the cursor drawn over it shown by copying only the rectangles
// that changed: on X11 through a strip image, elsewhere into the window's own surface (a
// renderer only where there is no such surface).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "desktop/cursor_image.h"
#include "desktop/frame_composer.h"
#include "desktop/window_palette.h"
#include "desktop/x11_strips.h"
#include "platform/platform.h"
#include "screen/frame_damage.h"

namespace meridan {

class SdlWindow final : public Display {
 public:
  explicit SdlWindow(const CursorImage& cursor, const char* title = "MERIDAN")
      : cursor_(cursor), title_(title) {}
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False when there is no display to show a window on (SDL's invisible drivers count as
  // none unless SDL_VIDEODRIVER asks for them).
  bool open() override;
  // The same at a place and size of the window system (the station list's window).
  bool open_at(const WindowPlace& place);
  // Shows the frame when it or the cursor changed since the last call: only the changed
  // rectangles, or the whole window after invalidate().
  void present(const Surface& surface) override;
  // Grows with every present that went to the window system (one that found nothing to show
  // does not).
  std::uint64_t shown_count() const { return shown_count_; }
  void close() override;

  bool is_open() const { return window_ != nullptr; }
  // The window system's number of the window, for its events; 0 while it is not open.
  std::uint32_t id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }
  // Where it stands and how big it is, while open.
  WindowPlace place() const;
  // The descriptor of the connection to the window system, readable when events arrive;
  // -1 when the video driver has none to offer.
  int event_fd() const;
  // Shows the last presented surface again when anything changed (used while a prompt waits).
  void refresh();
  // The next present draws the whole window (after an expose or a resize).
  void invalidate() { stale_window_ = true; }
  void toggle_fullscreen();
  // Moves the system pointer onto screen pixel (x, y), when the pointer is over the window.
  void warp(int x, int y);
  // The screen pixel under window position (x, y); may lie off the screen.
  SDL_Point screen_point(int x, int y) const;
  // True while frames go to the window's pixels (strips or its surface), false with the
  // renderer.
  bool uses_window_surface() const { return renderer_ == nullptr; }

 private:
  struct Placement {
    int scale = 1;
    int left = 0;
    int top = 0;
  };
  // Where the screen stands in the window, or in a surface of that size.
  Placement placement() const;
  static Placement placement_in(int width, int height);
  bool show_in_strips(const std::vector<DamageRect>& rects, bool whole);
  bool show_on_window_surface(const std::vector<DamageRect>& rects, bool whole);
  void show_with_renderer(const std::vector<DamageRect>& rects);
  bool open_renderer();

  const CursorImage& cursor_;
  const char* title_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  X11Strips strips_;  // open instead of SDL's window surface on X11
  const Surface* surface_ = nullptr;
  FrameComposer frame_;              // the framebuffer with the cursor over it
  std::vector<std::uint32_t> argb_;  // for the renderer: the composed frame in ARGB8888
  WindowPalette palette_;            // the screen colours in the window surface's format
  bool stale_window_ = true;
  std::uint64_t shown_count_ = 0;
  // Where the window stood before full screen, when the program placed it itself.
  SDL_Rect windowed_{};
  bool self_fullscreen_ = false;
};

}  // namespace meridan
