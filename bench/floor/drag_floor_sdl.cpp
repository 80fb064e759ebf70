// The floor a drag step is measured against for an SDL2 program: a 1280 x 960 window on the
// window surface (no renderer), waiting in SDL_WaitEvent, and for each pointer motion with the
// button held one frequency command written to the serial line and the 2 x 16 screen-pixel
// box at the pointer (scale 2, the old column and the new) sent with
// SDL_UpdateWindowSurfaceRects.
//   meridan-drag-floor-sdl DEVICE   (the window is titled MERIDAN)
// The device is opened as the program opens its line (raw_line.h).
#include <SDL.h>

#include "raw_line.h"

namespace {

constexpr int kScale = 2;
constexpr int kBoxWidth = 2 * kScale;
constexpr int kBoxHeight = 16 * kScale;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int line = open_raw_line(argv[1]);
  if (line < 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("MERIDAN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        640 * kScale, 480 * kScale, 0);
  if (window == nullptr) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  const Uint32 ink = SDL_MapRGB(surface->format, 255, 255, 0);
  bool held = false;
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
      held = true;
    } else if (event.type == SDL_MOUSEBUTTONUP) {
      held = false;
    } else if (event.type == SDL_MOUSEMOTION && held) {
      const int at = event.motion.x / kScale;
      if (!send_column(line, at)) return 1;
      SDL_Rect box{(at - 1) * kScale, event.motion.y / kBoxHeight * kBoxHeight, kBoxWidth,
                   kBoxHeight};
      SDL_FillRect(surface, &box, ink);
      SDL_UpdateWindowSurfaceRects(window, &box, 1);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
