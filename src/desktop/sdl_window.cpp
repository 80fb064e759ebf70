// The SDL2 window: opening at the largest whole scale, showing the changed parts of frames,
// full screen, warping.
#include "desktop/sdl_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "desktop/window_manager.h"
#include "screen/frame_damage.h"
#include "screen/surface.h"

namespace meridan {

namespace {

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

SDL_Rect sdl_rect(const DamageRect& r) {
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

}  // namespace

SdlWindow::~SdlWindow() {
  close();
}

bool SdlWindow::open() {
  return open_at(WindowPlace{false, 0, 0, 0, 0});
}

bool SdlWindow::open_at(const WindowPlace& place) {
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
  // Without a size of its own, the largest whole scale of the screen that fits.
  const int scale = whole_scale();
  const int width = place.width > 0 ? std::max(place.width, kScreenWidth) : kScreenWidth * scale;
  const int height =
      place.height > 0 ? std::max(place.height, kScreenHeight) : kScreenHeight * scale;
  const int x = place.placed ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = place.placed ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(title_, x, y, width, height, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    close();
    return false;
  }
  // On X11 the changed rectangles go to the server a strip at a time, and the window needs no
  // image of its whole size in this process. Elsewhere the window surface is the cheap way to
  // show a frame: the changed rectangles are copied into it and only they are sent to the
  // window system. SDL would by default put a renderer (on a machine without a GPU driver, a
  // software GL with its threads and memory) behind the surface; asked not to, it uses the
  // window system's own images. The environment may still say otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!strips_.open(window_)) {
    const SDL_Surface* window_surface = SDL_GetWindowSurface(window_);
    const int bytes = window_surface != nullptr ? window_surface->format->BytesPerPixel : 0;
    if ((bytes != 4 && bytes != 2) && !open_renderer()) {
      close();
      return false;
    }
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  // The program draws its own cursor; the system's would stand beside it.
  SDL_ShowCursor(SDL_DISABLE);
  // Typed text is taken all the time, so keys typed just before a prompt are not lost.
  SDL_StartTextInput();
  frame_.reset();
  stale_window_ = true;
  return true;
}

void SdlWindow::close() {
  strips_.close();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  const bool was_open = window_ != nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  surface_ = nullptr;
  palette_ = WindowPalette{};
  // The frame's copies are made again by the first present after the next open.
  frame_ = FrameComposer{};
  argb_ = std::vector<std::uint32_t>{};
  if (was_open) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open_renderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
  }
  argb_.assign(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0);
  return true;
}

WindowPlace SdlWindow::place() const {
  WindowPlace at{true, 0, 0, kScreenWidth, kScreenHeight};
  if (window_ == nullptr) return at;
  SDL_GetWindowPosition(window_, &at.x, &at.y);
  SDL_GetWindowSize(window_, &at.width, &at.height);
  return at;
}

SdlWindow::Placement SdlWindow::placement() const {
  int width = kScreenWidth;
  int height = kScreenHeight;
  SDL_GetWindowSize(window_, &width, &height);
  return placement_in(width, height);
}

SdlWindow::Placement SdlWindow::placement_in(int width, int height) {
  Placement at;
  at.scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  // A window smaller than the screen (only while it is being made) shows the top left part.
  at.left = std::max(0, (width - kScreenWidth * at.scale) / 2);
  at.top = std::max(0, (height - kScreenHeight * at.scale) / 2);
  return at;
}

SDL_Point SdlWindow::screen_point(int x, int y) const {
  // The renderer maps pointer positions to its logical size itself.
  if (window_ == nullptr || renderer_ != nullptr) return SDL_Point{x, y};
  const Placement at = placement();
  const auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return SDL_Point{floor_div(x - at.left, at.scale), floor_div(y - at.top, at.scale)};
}

void SdlWindow::present(const Surface& surface) {
  if (window_ == nullptr) return;
  surface_ = &surface;
  if (frame_.up_to_date(surface, cursor_) && !stale_window_) return;
  ++shown_count_;
  bool whole = stale_window_ || !frame_.has_frame();
  std::vector<DamageRect> rects = frame_.compose(surface, cursor_, whole);
  // The cursor's old and new boxes overlap while it moves a little: each pixel converted and
  // sent once.
  merge_damage(rects, kMostDamageRects);
  if (strips_.is_open()) {
    if (show_in_strips(rects, whole)) {
      stale_window_ = false;
      return;
    }
    // Xlib made no strip image: the window surface takes over, starting from the whole frame.
    strips_.close();
    whole = true;
    rects.assign(1, DamageRect{0, 0, kScreenWidth, kScreenHeight});
  }
  if (renderer_ == nullptr && !show_on_window_surface(rects, whole)) {
    // The window surface went away (the video driver gave up on it): the renderer takes over,
    // starting from the whole frame.
    if (!open_renderer()) {
      stale_window_ = true;  // the next present tries again from the whole frame
      return;
    }
    rects.assign(1, DamageRect{0, 0, kScreenWidth, kScreenHeight});
  }
  if (renderer_ != nullptr) show_with_renderer(rects);
  stale_window_ = false;
}

bool SdlWindow::show_in_strips(const std::vector<DamageRect>& rects, bool whole) {
  WindowPicture picture;
  SDL_GetWindowSize(window_, &picture.width, &picture.height);
  // As on the window surface: nothing while the window is smaller than the screen.
  if (picture.width < kScreenWidth || picture.height < kScreenHeight) return true;
  const Placement at = placement_in(picture.width, picture.height);
  picture.scale = at.scale;
  picture.left = at.left;
  picture.top = at.top;
  return strips_.show(frame_.pixels(), rects, picture, whole);
}

bool SdlWindow::show_on_window_surface(const std::vector<DamageRect>& rects, bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return false;
  const int bytes = target->format->BytesPerPixel;
  if (bytes != 4 && bytes != 2) return false;
  palette_.map(*target->format);
  // Placed by the surface's own size, so nothing is drawn outside it even while it lags
  // behind a change of the window's size (whose event then asks for a whole redraw).
  const Placement at = placement_in(target->w, target->h);
  if (target->w < kScreenWidth || target->h < kScreenHeight) return true;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  const ScaledTarget to{static_cast<std::uint8_t*>(target->pixels), target->pitch, at.scale,
                        at.left, at.top};
  if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  std::vector<SDL_Rect> shown;
  shown.reserve(rects.size());
  for (const DamageRect& r : rects) {
    palette_.copy(frame_.pixels(), r, to, bytes);
    shown.push_back(sdl_rect(scaled_rect(r, to)));
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole) return SDL_UpdateWindowSurface(window_) == 0;
  return SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) == 0;
}

void SdlWindow::show_with_renderer(const std::vector<DamageRect>& rects) {
  std::uint32_t colours[16];
  for (std::size_t i = 0; i < kPalette.size(); ++i) colours[i] = 0xFF000000u | kPalette[i];
  const ScaledTarget to{reinterpret_cast<std::uint8_t*>(argb_.data()),
                        kScreenWidth * static_cast<int>(sizeof(std::uint32_t)), 1, 0, 0};
  for (const DamageRect& r : rects) {
    scaled_copy(frame_.pixels(), r, colours, to);
    const SDL_Rect rect = sdl_rect(r);
    SDL_UpdateTexture(texture_, &rect, argb_.data() + r.y * kScreenWidth + r.x, to.pitch);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::refresh() {
  if (surface_ != nullptr) present(*surface_);
}

void SdlWindow::toggle_fullscreen() {
  if (window_ == nullptr) return;
  stale_window_ = true;
  if (self_fullscreen_) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    self_fullscreen_ = false;
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full && !window_manager_running(window_)) {
    // Asked for full screen, SDL would take the window to be as large as the display although
    // nobody made it so, and draw and map the pointer for a size it does not have. Without a
    // window manager the program may place its window itself: over the whole display.
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
      return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    self_fullscreen_ = true;
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::warp(int x, int y) {
  if (window_ == nullptr || SDL_GetMouseFocus() != window_) return;
  int window_x = 0;
  int window_y = 0;
  // Aim at the middle of the screen pixel so the way back to screen pixels cannot round
  // into its neighbour.
  if (renderer_ != nullptr) {
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                              &window_x, &window_y);
  } else {
    const Placement at = placement();
    window_x = at.left + x * at.scale + at.scale / 2;
    window_y = at.top + y * at.scale + at.scale / 2;
  }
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
