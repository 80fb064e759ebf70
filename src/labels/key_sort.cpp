// The radix sort of label frequencies: one counting pass for every byte of the keys, then a
// stable scatter for each byte that is not the same in all of them.
#include "labels/key_sort.h"

#include <array>
#include <bit>

namespace meridan {

std::uint64_t frequency_key(double khz) {
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  if (khz == 0.0) khz = 0.0;  // -0 sorts as 0
  const auto bits = std::bit_cast<std::uint64_t>(khz);
  // Negative numbers have their order reversed by the sign-magnitude form; flipping them
  // whole turns it round, and setting the sign of the others puts them above.
  return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

void sort_keyed_places(std::vector<KeyedPlace>& items) {
  constexpr int kBytes = 8;
  const std::size_t n = items.size();
  if (n < 2) return;
  std::array<std::array<std::size_t, 256>, kBytes> counts{};
  for (const KeyedPlace& item : items) {
    for (int b = 0; b < kBytes; ++b) ++counts[b][(item.key >> (8 * b)) & 0xff];
  }
  std::vector<KeyedPlace> scratch(n);
  for (int b = 0; b < kBytes; ++b) {
    auto& count = counts[b];
    const int shift = 8 * b;
    if (count[(items.front().key >> shift) & 0xff] == n) continue;  // every key alike here
    std::size_t start = 0;
    for (std::size_t& c : count) {
      const std::size_t here = c;
      c = start;
      start += here;
    }
    for (const KeyedPlace& item : items) scratch[count[(item.key >> shift) & 0xff]++] = item;
    items.swap(scratch);
  }
}

}  // namespace meridan
