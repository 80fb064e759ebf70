// The log of drawn rectangles and their merging into a few.
#include "screen/damage_log.h"

#include <algorithm>

namespace meridan {

namespace {

// A rectangle joins the one before it when the joined one covers at most this many pixels
// that neither did (a text cell's worth), and is no larger than kJoinArea: a display that had
// shown the one before is then sent it again, so that must stay small (a large fill never
// takes in what is drawn over it later).
constexpr long kJoinWaste = 128;
constexpr long kJoinArea = 64 * 64;

long area(const DamageRect& r) {
  return static_cast<long>(r.w) * r.h;
}

DamageRect joined(const DamageRect& a, const DamageRect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return DamageRect{left, top, right - left, bottom - top};
}

long overlap(const DamageRect& a, const DamageRect& b) {
  const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? static_cast<long>(w) * h : 0;
}

// The pixels the joined rectangle covers that neither does.
long waste(const DamageRect& a, const DamageRect& b) {
  return area(joined(a, b)) - area(a) - area(b) + overlap(a, b);
}

bool touch(const DamageRect& a, const DamageRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

void DamageLog::add(const DamageRect& r, std::uint64_t generation) {
  if (count_ > 0) {
    Entry& last = entries_[(next_ + kKept - 1) % kKept];
    const DamageRect both = joined(last.rect, r);
    if (area(both) <= kJoinArea && waste(last.rect, r) <= kJoinWaste) {
      last.rect = both;
      last.generation = generation;
      return;
    }
  }
  Entry& slot = entries_[next_];
  if (count_ == kKept) {
    forgotten_ = slot.generation;
  } else {
    ++count_;
  }
  slot = Entry{r, generation};
  next_ = (next_ + 1) % kKept;
}

bool DamageLog::since(std::uint64_t since, std::vector<DamageRect>& out) const {
  if (since < forgotten_) return false;
  // Newest first, back to the first entry that holds nothing after `since`.
  for (std::size_t i = 0; i < count_; ++i) {
    const Entry& entry = entries_[(next_ + kKept - 1 - i) % kKept];
    if (entry.generation <= since) break;
    out.push_back(entry.rect);
  }
  return true;
}

void merge_damage(std::vector<DamageRect>& rects, std::size_t most) {
  // Every pair that overlaps or touches becomes one, until none does.
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size();) {
        if (touch(rects[i], rects[j])) {
          rects[i] = joined(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          again = true;
        } else {
          ++j;
        }
      }
    }
  }
  while (rects.size() > most) {
    std::size_t best_i = 0;
    std::size_t best_j = 1;
    long best = -1;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long w = waste(rects[i], rects[j]);
        if (best < 0 || w < best) {
          best = w;
          best_i = i;
          best_j = j;
        }
      }
    }
    rects[best_i] = joined(rects[best_i], rects[best_j]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best_j));
  }
}

}  // namespace meridan
