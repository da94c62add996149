// Shared step of the host's open-addressing tables (linear probing over a power-of-two array).
#pragma once

#include <cstddef>
#include <span>

namespace host {

// Empties `hole` by backward-shift deletion: a later bucket of the probe run moves into the hole
// unless its home lies cyclically after the hole, so that no lookup stops short of its key.
// `isEmpty(bucket)` and `homeOf(bucket)` (its preferred index) describe the buckets.
template <typename Bucket, typename IsEmpty, typename HomeOf>
void eraseByBackwardShift(std::span<Bucket> buckets, std::size_t hole, IsEmpty isEmpty, HomeOf homeOf) {
  const std::size_t mask = buckets.size() - 1;
  for (std::size_t next = (hole + 1) & mask; !isEmpty(buckets[next]); next = (next + 1) & mask) {
    const std::size_t wanted = homeOf(buckets[next]);
    const bool staysPut = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
    if (staysPut) continue;
    buckets[hole] = buckets[next];
    hole = next;
  }
  buckets[hole] = Bucket{};
}

}  // namespace host
