// MT19937: seeding, in-place twist and tempering.
#include "random/mersenne_twister.h"

namespace {

constexpr int kMiddleDistance = 397;
constexpr std::uint32_t kTwistMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

std::uint32_t twist(std::uint32_t upper, std::uint32_t lower) {
  std::uint32_t joined = (upper & kUpperMask) | (lower & kLowerMask);
  return (joined >> 1) ^ ((lower & 1u) ? kTwistMatrix : 0u);
}

}  // namespace

TPMersenneTwister::TPMersenneTwister(std::uint32_t seedValue) { seed(seedValue); }

TPMersenneTwister::~TPMersenneTwister() = default;

void TPMersenneTwister::seed(std::uint32_t seedValue) {
  words[0] = seedValue;
  for (int i = 1; i < kWordCount; ++i) {
    std::uint32_t previous = words[i - 1];
    // Knuth's multiplier spreads the seed's bits over the whole state (the reference init_genrand).
    words[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
  }
  remaining = 1;
  cursor = 0;
}

void TPMersenneTwister::regenerate() {
  constexpr int kFirstRun = kWordCount - kMiddleDistance;  // 227 words read ahead
  remaining = kWordCount;
  cursor = 0;
  int i = 0;
  for (; i < kFirstRun; ++i) words[i] = words[i + kMiddleDistance] ^ twist(words[i], words[i + 1]);
  // From here the word 397 ahead has wrapped round to one already renewed above.
  for (; i < kWordCount - 1; ++i) words[i] = words[i - kFirstRun] ^ twist(words[i], words[i + 1]);
  words[kWordCount - 1] = words[kMiddleDistance - 1] ^ twist(words[kWordCount - 1], words[0]);
}

std::int32_t TPMersenneTwister::nextInt31() {
  if (--remaining == 0) regenerate();
  std::uint32_t y = words[cursor++];
  // Tempering: shifts and masks that even out the bits of the raw word (equidistribution to 32
  // bits); the masks are the generator's defining parameters, like kTwistMatrix.
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return static_cast<std::int32_t>(y >> 1);
}
