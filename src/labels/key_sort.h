// Sorting label frequencies with their places by the bits of the frequencies: a stable radix
// sort, a few linear passes where a comparison sort would take n log n comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace meridan {

struct KeyedPlace {
  std::uint64_t key = 0;  // frequency_key of the frequency
  std::size_t place = 0;
};

// A key that orders as the frequency does, 0 and -0 alike. Not for a NaN.
std::uint64_t frequency_key(double khz);

// Sorts by key; places with equal keys keep the order they came in.
void sort_keyed_places(std::vector<KeyedPlace>& items);

}  // namespace meridan
