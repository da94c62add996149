// Array.shuffle's draw-and-erase order against an independent std::mt19937 replay.
#include "collections/shuffle_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

using vornex::collections::shuffledOrder;
using vornex::collections::shuffleSeed;

// Replays the shuffle on its own: each step takes a 31-bit draw modulo the number still in the
// pool and removes that element, so the result is the draw order; with count 0 the loop never runs
// and the order is empty.
std::vector<std::int32_t> referenceOrder(std::uint32_t seed, std::int32_t count) {
  std::mt19937 generator(seed);
  std::vector<std::int32_t> pool(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) pool[static_cast<std::size_t>(i)] = i;
  std::vector<std::int32_t> order;
  for (std::uint32_t remaining = static_cast<std::uint32_t>(count); remaining > 0; --remaining) {
    // Example: with 10 remaining, a shifted draw of 123 picks index 3; the erase moves later
    // elements down, so the same index names a different element next step.
    std::uint32_t index = (generator() >> 1) % remaining;
    order.push_back(pool[index]);
    pool.erase(pool.begin() + index);
  }
  return order;
}

struct OrderCase {
  std::uint32_t seed;
  std::int32_t count;
};

class ShuffleOrderTest : public testing::TestWithParam<OrderCase> {};

// 1000 elements cross a regeneration of the generator's words.
TEST_P(ShuffleOrderTest, MatchesStandardGeneratorReplay) {
  EXPECT_EQ(shuffledOrder(GetParam().seed, GetParam().count), referenceOrder(GetParam().seed, GetParam().count));
}

// Counts 0 and 1 cover the empty and single-element cases.
INSTANTIATE_TEST_SUITE_P(Cases, ShuffleOrderTest,
                         testing::Values(OrderCase{0, 0}, OrderCase{0, 1}, OrderCase{5489, 2}, OrderCase{5489, 10},
                                         OrderCase{0x04030201u, 10}, OrderCase{0xFFFFFFFFu, 1000}));

TEST(ShuffleOrderTest, SeedIsLittleEndianFourthWord) {
  std::uint8_t bits[16] = {0xAA, 0xAA, 0xAA, 0xAA, 0xBB, 0xBB, 0xBB, 0xBB,
                           0xCC, 0xCC, 0xCC, 0xCC, 0x01, 0x02, 0x03, 0x84};
  // Bytes 12 to 15 read little-endian, 0x01 lowest and 0x84 highest, so the expected seed has its
  // top bit set.
  EXPECT_EQ(shuffleSeed(bits), 0x84030201u);
}

TEST(ShuffleOrderTest, EveryOrderOfFourAppearsOverSeeds) {
  std::set<std::vector<std::int32_t>> seen;
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    std::vector<std::int32_t> order = shuffledOrder(seed, 4);
    // Each result must hold 0 to 3 exactly once.
    ASSERT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<std::int32_t>{0, 1, 2, 3}.begin()));
    seen.insert(order);
  }
  // 4! is 24, so every ordering of four must appear somewhere among the 2000 seeds.
  EXPECT_EQ(seen.size(), 24u);
}

}  // namespace
