// Which screen rectangles the drawing changed, kept beside the framebuffer as it draws: a
// display asks for what was drawn since the frame it last showed and sends only that, without
// comparing frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace meridan {

// A rectangle of screen pixels by its top left corner and size.
struct DamageRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const DamageRect&) const = default;
};

// The rectangles drawn at the last generations of a framebuffer. Each drawing operation adds
// the rectangle it painted; one that adds little to the rectangle before it joins it.
class DamageLog {
 public:
  // Rectangle r (inside the screen, not empty) was painted by the operation that made
  // generation `generation`, newer than every one added before.
  void add(const DamageRect& r, std::uint64_t generation);
  // Appends to `out` rectangles covering everything painted after generation `since`; false
  // (and nothing appended) when that reaches back further than the log keeps.
  bool since(std::uint64_t since, std::vector<DamageRect>& out) const;

  static constexpr std::size_t kKept = 64;

 private:
  struct Entry {
    DamageRect rect;
    std::uint64_t generation = 0;  // the newest operation the rectangle holds
  };
  std::array<Entry, kKept> entries_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;         // where the next entry goes
  std::uint64_t forgotten_ = 0;  // generations up to this one are no longer described
};

// More rectangles than this are joined before they are sent: past that point a rectangle each
// costs the window system more to take than the pixels it saves.
constexpr std::size_t kMostDamageRects = 16;

// Joins overlapping and touching rectangles, and then the pairs that join with the least
// waste until at most `most` remain: what a display sends, each rectangle a request of its own.
void merge_damage(std::vector<DamageRect>& rects, std::size_t most);

}  // namespace meridan
