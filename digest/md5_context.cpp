// MD5: buffering, padding and the four-round compression of RFC 1321.
#include "digest/md5_context.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// floor(abs(sin(i + 1)) * 2^32)
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

// Which message word each step reads.
constexpr int kWordIndex[64] = {
    0, 1, 2,  3,  4, 5, 6, 7,  8,  9, 10, 11, 12, 13, 14, 15, 1, 6, 11, 0, 5,  10, 15, 4, 9, 14, 3, 8,  13, 2,  7, 12,
    5, 8, 11, 14, 1, 4, 7, 10, 13, 0, 3,  6,  9,  12, 15, 2,  0, 7, 14, 5, 12, 3,  10, 1, 8, 15, 6, 13, 4,  11, 2, 9,
};

// The round's boolean function, each written so that the term not involving b (the word
// computed by the previous step) can start early: the chain through b is the bottleneck.
template <int Round>
std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  if constexpr (Round == 0)
    return d ^ (b & (c ^ d));
  else if constexpr (Round == 1)
    return (c & ~d) + (b & d);  // disjoint bits, so + is |
  else if constexpr (Round == 2)
    return b ^ c ^ d;
  else
    return c ^ (b | ~d);
}

// One step; the roles of the four words rotate by one each step, so step I writes word (-I) mod 4.
template <int Step>
void step(std::uint32_t (&v)[4], const std::uint32_t (&x)[16]) {
  constexpr int a = (64 - Step) % 4, b = (a + 1) % 4, c = (a + 2) % 4, d = (a + 3) % 4;
  std::uint32_t sum = v[a] + x[kWordIndex[Step]] + kSine[Step] + mix<Step / 16>(v[b], v[c], v[d]);
  v[a] = v[b] + std::rotl(sum, kShift[Step]);
}

// Inlined so the four words stay in registers across all 64 steps.
template <std::size_t... Steps>
[[gnu::always_inline]] inline void allSteps(std::uint32_t (&v)[4], const std::uint32_t (&x)[16],
                                            std::index_sequence<Steps...>) {
  (step<Steps>(v, x), ...);
}

}  // namespace

void Md5Context::init() {
  bitCount[0] = bitCount[1] = 0;
  state[0] = 0x67452301;
  state[1] = 0xefcdab89;
  state[2] = 0x98badcfe;
  state[3] = 0x10325476;
}

void Md5Context::update(const std::uint8_t* bytes, std::int32_t count) {
  if (count <= 0) return;
  auto n = static_cast<std::uint32_t>(count);
  std::uint32_t offset = (bitCount[0] >> 3) & 63;
  bitCount[1] += n >> 29;
  bitCount[0] += n << 3;
  if (bitCount[0] < (n << 3)) ++bitCount[1];

  if (offset > 0) {
    std::uint32_t taken = n < kBlockSize - offset ? n : kBlockSize - offset;
    std::memcpy(buffer + offset, bytes, taken);
    if (offset + taken < kBlockSize) return;
    processBlock(buffer);
    bytes += taken;
    n -= taken;
  }
  for (; n >= kBlockSize; bytes += kBlockSize, n -= kBlockSize) processBlock(bytes);
  if (n > 0) std::memcpy(buffer, bytes, n);
}

void Md5Context::finish(std::uint8_t digest[kDigestSize]) {
  std::uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bitCount[i / 4] >> (8 * (i % 4)));

  static constexpr std::uint8_t kPadding[kBlockSize] = {0x80};
  update(kPadding, static_cast<std::int32_t>(((55 - (bitCount[0] >> 3)) & 63) + 1));
  update(length, 8);

  for (int i = 0; i < kDigestSize; ++i) digest[i] = static_cast<std::uint8_t>(state[i / 4] >> (8 * (i % 4)));
}

void Md5Context::processBlock(const std::uint8_t block[kBlockSize]) {
  std::uint32_t x[16];
  std::memcpy(x, block, sizeof x);
  if constexpr (std::endian::native == std::endian::big)
    for (auto& word : x) word = __builtin_bswap32(word);

  std::uint32_t v[4] = {state[0], state[1], state[2], state[3]};
  allSteps(v, x, std::make_index_sequence<64>{});
  for (int i = 0; i < 4; ++i) state[i] += v[i];
}
