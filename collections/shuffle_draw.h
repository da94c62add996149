// The draw-and-erase rule of Array.shuffle, independent of where the elements live.
#pragma once

#include <cstdint>
#include <vector>

#include "random/mersenne_twister.h"

namespace vornex::collections {

// The generator's seed: the little-endian word at bytes 12 to 15 of the host's 128 random bits.
inline std::uint32_t shuffleSeed(const std::uint8_t (&randomBits)[16]) {
  return static_cast<std::uint32_t>(randomBits[12]) | static_cast<std::uint32_t>(randomBits[13]) << 8 |
         static_cast<std::uint32_t>(randomBits[14]) << 16 | static_cast<std::uint32_t>(randomBits[15]) << 24;
}

// Round k (k = count ... 1) draws an index below k into the pool still left; takeAt(index) must
// move that element out of the pool. nextInt31 is never negative, so the modulo stays in range.
template <typename TakeAt>
void drawAndErase(TPMersenneTwister& generator, std::int32_t count, TakeAt&& takeAt) {
  for (std::int32_t remaining = count; remaining > 0; --remaining) takeAt(generator.nextInt31() % remaining);
}

// The shuffled order of 0 ... count-1 that a generator seeded with `seed` gives.
inline std::vector<std::int32_t> shuffledOrder(std::uint32_t seed, std::int32_t count) {
  std::vector<std::int32_t> pool;
  for (std::int32_t i = 0; i < count; ++i) pool.push_back(i);
  std::vector<std::int32_t> order;
  TPMersenneTwister generator(seed);
  drawAndErase(generator, count, [&](std::int32_t index) {
    order.push_back(pool[static_cast<std::size_t>(index)]);
    pool.erase(pool.begin() + index);
  });
  return order;
}

}  // namespace vornex::collections
