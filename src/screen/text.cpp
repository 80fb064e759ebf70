// Placeholder until the font lands.
#include "screen/text.h"
namespace meridan {
void draw_glyph(Surface&, char, int, int) {}
void draw_text(Surface&, Align, std::string_view, int, int, Direction) {}
}  // namespace meridan
