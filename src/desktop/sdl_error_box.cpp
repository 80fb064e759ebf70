// SDL's simple message box; it needs no window and no initialised video subsystem, and does
// nothing when no display can be reached.
#include "desktop/sdl_error_box.h"

#include <SDL.h>

#include <string>

namespace meridan {

void SdlErrorBox::show(std::string_view title, std::string_view text) {
  const std::string title_text(title);
  const std::string body(text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title_text.c_str(), body.c_str(), nullptr);
}

}  // namespace meridan
