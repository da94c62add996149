// SHA-256: the 64-round compression of FIPS 180-2.
#include "digest/sha256_context.h"

#include <bit>
#include <utility>

namespace {

constexpr std::uint32_t kInitialHash[Sha256Context::kHashWordCount] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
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
        schedule[word] += smallSigma1(schedule[(Round - 2) % 16]) + schedule[(Round - 7) % 16] +
                          smallSigma0(schedule[(Round - 15) % 16]);
    std::uint32_t choose = v[g] ^ (v[e] & (v[f] ^ v[g]));
    std::uint32_t majority = (v[a] & v[b]) | (v[c] & (v[a] | v[b]));
    std::uint32_t temp1 = v[h] + bigSigma1(v[e]) + choose + kRoundConstants[Round] + schedule[word];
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

// 64 rounds rotate the roles back to where they started, so v lines up with the hash words again.
void Sha256Context::processBlock() {
    compress([](std::uint32_t (&v)[kHashWordCount], std::uint32_t (&schedule)[16]) {
        allRounds(v, schedule, std::make_index_sequence<64>{});
    });
}
