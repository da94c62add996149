// SHA-256: the 64-round compression of FIPS 180-2.
#include "digest/sha256_context.h"

#include <bit>
#include <utility>

#include "digest/sha256_constants.h"
#include "digest/sha_compress.h"

namespace {

constexpr std::uint32_t kInitialHash[Sha256Context::kHashWordCount] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

std::uint32_t bigSigma0(std::uint32_t x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
std::uint32_t bigSigma1(std::uint32_t x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
std::uint32_t smallSigma0(std::uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
std::uint32_t smallSigma1(std::uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }

// One round. Instead of shifting a ... h down each round, the roles rotate through v: round T
// finds a at index (-T) mod 8 and leaves its result where h was, which becomes the next a.
// The schedule is kept as a ring of its last 16 words.
template <int Round>
void roundStep(std::uint32_t (&v)[8], std::uint32_t (&schedule)[16]) {
  constexpr int a = (64 - Round) % 8, b = (a + 1) % 8, c = (a + 2) % 8, d = (a + 3) % 8, e = (a + 4) % 8,
                f = (a + 5) % 8, g = (a + 6) % 8, h = (a + 7) % 8;
  constexpr int word = Round % 16;
  if constexpr (Round >= 16)
    schedule[word] +=
        smallSigma1(schedule[(Round - 2) % 16]) + schedule[(Round - 7) % 16] + smallSigma0(schedule[(Round - 15) % 16]);
  std::uint32_t choose = v[g] ^ (v[e] & (v[f] ^ v[g]));
  std::uint32_t majority = (v[a] & v[b]) | (v[c] & (v[a] | v[b]));
  std::uint32_t temp1 = v[h] + bigSigma1(v[e]) + choose + kSha256RoundConstants[Round] + schedule[word];
  v[d] += temp1;
  v[h] = temp1 + bigSigma0(v[a]) + majority;
}

// Inlined so the eight words stay in registers across all 64 rounds.
template <std::size_t... Rounds>
[[gnu::always_inline]] inline void allRounds(std::uint32_t (&v)[8], std::uint32_t (&schedule)[16],
                                             std::index_sequence<Rounds...>) {
  (roundStep<Rounds>(v, schedule), ...);
}

}  // namespace

Sha256Context::Sha256Context() { reset(); }

Sha256Context::~Sha256Context() = default;

void Sha256Context::reset() { start(kInitialHash); }

void Sha256Context::processBlock() { activeShaCompressors().sha256(intermediateHash, block); }

// 64 rounds rotate the roles back to where they started, so v lines up with the hash words again.
void sha256CompressPortable(std::uint32_t* hash, const std::uint8_t* block) {
  compressPortably<Sha256Context::kHashWordCount>(
      hash, block, [](std::uint32_t(&v)[Sha256Context::kHashWordCount], std::uint32_t(&schedule)[16]) {
        allRounds(v, schedule, std::make_index_sequence<64>{});
      });
}
