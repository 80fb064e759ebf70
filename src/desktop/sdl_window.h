// The window that stands in for the 640 x 480 screen: scaled by a whole factor, F11 for full
// screen, the framebuffer shown through a streaming texture with the cursor drawn over it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "desktop/cursor_image.h"
#include "platform/platform.h"

namespace meridan {

class SdlWindow final : public Display {
 public:
  explicit SdlWindow(const CursorImage& cursor) : cursor_(cursor) {}
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False when there is no display to show a window on (SDL's invisible drivers count as
  // none unless SDL_VIDEODRIVER asks for them).
  bool open() override;
  // Shows the frame when it or the cursor changed since the last call.
  void present(const Surface& surface) override;
  void close() override;

  bool is_open() const { return window_ != nullptr; }
  // The descriptor of the connection to the window system, readable when events arrive;
  // -1 when the video driver has none to offer.
  int event_fd() const;
  // Shows the last presented surface again when anything changed (used while a prompt waits).
  void refresh();
  // The next present shows the frame even if nothing changed (after an expose or a resize).
  void invalidate() { stale_window_ = true; }
  void toggle_fullscreen();
  // Moves the system pointer onto screen pixel (x, y), when the pointer is over the window.
  void warp(int x, int y);

 private:
  struct RowSpan {
    int first = 0;  // rows first .. end - 1
    int end = 0;
  };

  void upload(const SDL_Rect& rect);
  // Finds the rows that differ from the frame last shown and takes them over.
  RowSpan take_changed_rows(const Surface& surface);

  const CursorImage& cursor_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  const Surface* surface_ = nullptr;
  std::vector<std::uint8_t> indexed_;  // the framebuffer as last shown
  std::vector<std::uint32_t> frame_;   // the same in ARGB, without the cursor
  std::vector<std::uint32_t> shown_;   // frame_ with the cursor drawn over it
  bool have_frame_ = false;
  std::uint64_t generation_ = 0;
  CursorBox drawn_cursor_{};
  bool stale_window_ = true;
};

}  // namespace meridan
