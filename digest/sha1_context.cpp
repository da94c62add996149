// SHA-1: the 80-round compression of FIPS 180-2.
#include "digest/sha1_context.h"

#include <bit>
#include <utility>

#include "digest/sha_compress.h"

namespace {

constexpr std::uint32_t kInitialHash[Sha1Context::kHashWordCount] = {
    0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0,
};

constexpr std::uint32_t kRoundConstants[4] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};

template <int Group>
std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if constexpr (Group == 0)
    return d ^ (b & (c ^ d));  // choose
  else if constexpr (Group == 2)
    return (b & c) | (d & (b | c));  // majority
  else
    return b ^ c ^ d;  // parity
}

// One round. Instead of shifting a ... e down each round, the roles rotate through v: round T
// finds a at index (-T) mod 5 and leaves its result where e was, which becomes the next a.
// The schedule is kept as a ring of its last 16 words.
template <int Round>
void roundStep(std::uint32_t (&v)[5], std::uint32_t (&schedule)[16]) {
  constexpr int a = (80 - Round) % 5, b = (a + 1) % 5, c = (a + 2) % 5, d = (a + 3) % 5, e = (a + 4) % 5;
  constexpr int word = Round % 16;
  if constexpr (Round >= 16)
    schedule[word] = std::rotl(
        schedule[(Round - 3) % 16] ^ schedule[(Round - 8) % 16] ^ schedule[(Round - 14) % 16] ^ schedule[word], 1);
  v[e] += std::rotl(v[a], 5) + mix<Round / 20>(v[b], v[c], v[d]) + schedule[word] + kRoundConstants[Round / 20];
  v[b] = std::rotl(v[b], 30);
}

// Inlined so the five words stay in registers across all 80 rounds.
template <std::size_t... Rounds>
[[gnu::always_inline]] inline void allRounds(std::uint32_t (&v)[5], std::uint32_t (&schedule)[16],
                                             std::index_sequence<Rounds...>) {
  (roundStep<Rounds>(v, schedule), ...);
}

}  // namespace

Sha1Context::Sha1Context() { reset(); }

Sha1Context::~Sha1Context() = default;

void Sha1Context::reset() { start(kInitialHash); }

void Sha1Context::processBlock() { activeShaCompressors().sha1(intermediateHash, block); }

// 80 rounds rotate the roles back to where they started, so v lines up with the hash words again.
void sha1CompressPortable(std::uint32_t* hash, const std::uint8_t* block) {
  compressPortably<Sha1Context::kHashWordCount>(
      hash, block, [](std::uint32_t(&v)[Sha1Context::kHashWordCount], std::uint32_t(&schedule)[16]) {
        allRounds(v, schedule, std::make_index_sequence<80>{});
      });
}
