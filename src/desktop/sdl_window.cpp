// The SDL2 window: opening at the largest whole scale, showing frames, full screen, warping.
#include "desktop/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "screen/surface.h"

namespace meridan {

namespace {

constexpr int kCursorSize = 16;

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// SDL_VIDEODRIVER may hold one driver name or a comma-separated list of them.
bool driver_requested(std::string_view driver) {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted == nullptr) return false;
  std::string_view list = wanted;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (same_name(list.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// Drivers that report success without anything a person could see.
bool invisible_driver(std::string_view driver) {
  return same_name(driver, "offscreen") || same_name(driver, "dummy");
}

int whole_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

SDL_Rect clipped_box(const CursorBox& box) {
  const int left = std::clamp(box.left, 0, kScreenWidth);
  const int top = std::clamp(box.top, 0, kScreenHeight);
  const int right = std::clamp(box.left + kCursorSize, 0, kScreenWidth);
  const int bottom = std::clamp(box.top + kCursorSize, 0, kScreenHeight);
  return SDL_Rect{left, top, right - left, bottom - top};
}

}  // namespace

SdlWindow::~SdlWindow() {
  close();
}

bool SdlWindow::open() {
  if (window_ != nullptr) return true;
  // A click that brings the window to the front also counts as a click on the screen.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (invisible_driver(driver) && !driver_requested(driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const int scale = whole_scale();
  window_ = SDL_CreateWindow("MERIDAN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ != nullptr) {
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  if (texture_ == nullptr) {
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  // The program draws its own cursor; the system's would stand beside it.
  SDL_ShowCursor(SDL_DISABLE);
  // Typed text is taken all the time, so keys typed just before a prompt are not lost.
  SDL_StartTextInput();
  have_frame_ = false;
  stale_window_ = true;
  return true;
}

void SdlWindow::close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  const bool was_open = window_ != nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  surface_ = nullptr;
  if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::upload(const SDL_Rect& rect) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const auto start = static_cast<std::size_t>(rect.y * kScreenWidth + rect.x);
  SDL_UpdateTexture(texture_, &rect, shown_.data() + start,
                    kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
}

void SdlWindow::present(const Surface& surface) {
  if (window_ == nullptr) return;
  surface_ = &surface;
  const bool frame_changed = !have_frame_ || surface.generation() != generation_;
  const CursorBox box = cursor_box(cursor_);
  if (!frame_changed && box == drawn_cursor_ && !stale_window_) return;

  if (!have_frame_) {
    indexed_.assign(surface.pixels(), surface.pixels() + kScreenWidth * kScreenHeight);
    convert_rows(indexed_.data(), frame_, 0, kScreenHeight);
    shown_ = frame_;
    draw_cursor(cursor_, indexed_.data(), shown_);
    upload(SDL_Rect{0, 0, kScreenWidth, kScreenHeight});
    have_frame_ = true;
  } else {
    // Most changes touch a few rows (the clock, a button): only those are converted and sent.
    const RowSpan rows = frame_changed ? take_changed_rows(surface) : RowSpan{};
    erase_cursor(drawn_cursor_, frame_, shown_);
    const auto begin = static_cast<std::ptrdiff_t>(rows.first * kScreenWidth);
    const auto end = static_cast<std::ptrdiff_t>(rows.end * kScreenWidth);
    std::copy(frame_.begin() + begin, frame_.begin() + end, shown_.begin() + begin);
    draw_cursor(cursor_, indexed_.data(), shown_);
    upload(SDL_Rect{0, rows.first, kScreenWidth, rows.end - rows.first});
    upload(clipped_box(drawn_cursor_));
    upload(clipped_box(box));
  }
  generation_ = surface.generation();
  drawn_cursor_ = box;
  stale_window_ = false;

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

SdlWindow::RowSpan SdlWindow::take_changed_rows(const Surface& surface) {
  const std::uint8_t* now = surface.pixels();
  const auto row_differs = [&](int row) {
    const auto at = static_cast<std::size_t>(row * kScreenWidth);
    return std::memcmp(now + at, indexed_.data() + at, kScreenWidth) != 0;
  };
  RowSpan rows{0, kScreenHeight};
  while (rows.first < rows.end && !row_differs(rows.first)) ++rows.first;
  while (rows.end > rows.first && !row_differs(rows.end - 1)) --rows.end;
  const auto begin = static_cast<std::size_t>(rows.first * kScreenWidth);
  const auto end = static_cast<std::size_t>(rows.end * kScreenWidth);
  std::copy(now + begin, now + end, indexed_.begin() + static_cast<std::ptrdiff_t>(begin));
  convert_rows(indexed_.data(), frame_, rows.first, rows.end);
  return rows;
}

void SdlWindow::refresh() {
  if (surface_ != nullptr) present(*surface_);
}

void SdlWindow::toggle_fullscreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_window_ = true;
}

void SdlWindow::warp(int x, int y) {
  if (window_ == nullptr || SDL_GetMouseFocus() != window_) return;
  int window_x = 0;
  int window_y = 0;
  // Aim at the middle of the screen pixel so the way back to screen pixels cannot round
  // into its neighbour.
  SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                            &window_x, &window_y);
  SDL_WarpMouseInWindow(window_, window_x, window_y);
}

int SdlWindow::event_fd() const {
  if (window_ == nullptr) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

}  // namespace meridan
