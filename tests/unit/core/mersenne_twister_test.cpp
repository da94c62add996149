// TPMersenneTwister against the standard library's MT19937.
#include "random/mersenne_twister.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// Parameterized fixture: each seed in the Values list below runs the comparison test once.
class MersenneTwisterSeedTest : public testing::TestWithParam<std::uint32_t> {};

// 10 000 draws cross sixteen regenerations, the first one right after seeding.
TEST_P(MersenneTwisterSeedTest, MatchesStandardGeneratorShiftedRightByOne) {
  TPMersenneTwister generator(GetParam());
  std::mt19937 reference(GetParam());
  for (int draw = 0; draw < 10000; ++draw) {
    // nextInt31 must equal the standard 32-bit output with its low bit dropped; the shift leaves
    // 31 bits, so the cast to int32 is never negative.
    std::int32_t expected = static_cast<std::int32_t>(reference() >> 1);
    ASSERT_EQ(generator.nextInt31(), expected) << "draw " << draw;
  }
}

// Zero, the all-ones 32-bit value and 5489, the default seed of std::mt19937, are each checked.
INSTANTIATE_TEST_SUITE_P(Seeds, MersenneTwisterSeedTest, testing::Values(0u, 1u, 5489u, 0xFFFFFFFFu));

TEST(MersenneTwisterTest, PublishedSequenceForDefaultSeed) {
  TPMersenneTwister generator(5489);
  for (std::int32_t expected : {1749605806, 290934651, 1945173367, 1793167292, 272702102})
    EXPECT_EQ(generator.nextInt31(), expected);
}

// A copy taken mid-sequence must draw from its own words, not the original's.
TEST(MersenneTwisterTest, CopyContinuesIndependently) {
  TPMersenneTwister original(42);
  // 700 draws pass the 624-word state, so the copy is taken after a regeneration, part way through
  // the words.
  for (int i = 0; i < 700; ++i) original.nextInt31();
  TPMersenneTwister copy = original;
  std::int32_t expected[1000];
  for (auto& value : expected) value = original.nextInt31();
  // Reseeding the original after recording its draws means any state shared with the copy would
  // change the copy's output.
  original.seed(7);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(copy.nextInt31(), expected[i]) << "draw " << i;
}

TEST(MersenneTwisterTest, ReseedingRestartsTheSequence) {
  TPMersenneTwister generator(5489);
  for (int i = 0; i < 1000; ++i) generator.nextInt31();
  generator.seed(5489);
  EXPECT_EQ(generator.nextInt31(), 1749605806);
}

}  // namespace
