// The floor the idle window is measured against: the least an SDL2 program can do with a
// 640 x 480 window on the window surface (no renderer) and a clock, redrawing one rectangle
// once a second and sending only that rectangle to the window system.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (window == nullptr) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  SDL_Rect tick{280, 220, 80, 16};
  Uint32 shade = 0;
  for (;;) {
    SDL_Event event;
    // Sleeps until the next whole second unless the window system has something to say.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(1000 - SDL_GetTicks() % 1000)) != 0) {
      if (event.type == SDL_QUIT) break;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
        SDL_UpdateWindowSurface(window);
      continue;
    }
    shade = (shade + 40) % 256;
    SDL_FillRect(surface, &tick, SDL_MapRGB(surface->format, 0, static_cast<Uint8>(shade), 0));
    SDL_UpdateWindowSurfaceRects(window, &tick, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
