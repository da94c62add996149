// SHA-1 and SHA-256 compression on the x86 SHA extensions. Only these functions are compiled for
// the extensions (by target attribute), so the rest of the build keeps its baseline instruction
// set and the CPU is asked at run time before they are used. Elsewhere they are absent and
// shaExtensionsSupported() says so.
#include "digest/sha_compress.h"

#include "digest/sha256_constants.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#define SHA_EXTENSIONS_TARGET __attribute__((target("sha,sse4.1")))
#define SHA_EXTENSIONS_STEP __attribute__((target("sha,sse4.1"), always_inline)) inline

namespace {

// The message is worked on four words per vector. The first four vectors are the block itself;
// each later one follows from the four before it.
SHA_EXTENSIONS_STEP __m128i loadMessageWords(const std::uint8_t* block, int index, __m128i byteOrder) {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block) + index), byteOrder);
}

// SHA-256 keeps its words as the pairs the instruction wants: (A, B, E, F) and (C, D, G, H).
// Four rounds per group; the message vectors live in a ring of four.
template <int Group>
SHA_EXTENSIONS_STEP void sha256Group(__m128i& abef, __m128i& cdgh, __m128i (&message)[4], const std::uint8_t* block,
                                     __m128i byteOrder) {
  __m128i& words = message[Group % 4];
  if constexpr (Group < 4) {
    words = loadMessageWords(block, Group, byteOrder);
  } else {
    const __m128i& previous = message[(Group - 1) % 4];
    words = _mm_sha256msg1_epu32(words, message[(Group - 3) % 4]);
    words = _mm_add_epi32(words, _mm_alignr_epi8(previous, message[(Group - 2) % 4], 4));
    words = _mm_sha256msg2_epu32(words, previous);
  }
  __m128i sums = _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants) + Group));
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sums);  // two rounds: the old (A, B, E, F) become (C, D, G, H)
  sums = _mm_shuffle_epi32(sums, 0x0e);
  abef = _mm_sha256rnds2_epu32(abef, cdgh, sums);
}

template <std::size_t... Groups>
SHA_EXTENSIONS_STEP void sha256Groups(__m128i& abef, __m128i& cdgh, const std::uint8_t* block,
                                      std::index_sequence<Groups...>) {
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i message[4];
  (sha256Group<Groups>(abef, cdgh, message, block, byteOrder), ...);
}

// SHA-1 keeps (A, B, C, D) in one vector, A in the top lane, and E beside it in the top lane of
// the vector that carries the message words into each group of four rounds.
template <int Group>
SHA_EXTENSIONS_STEP void sha1Group(__m128i& abcd, __m128i& abcdBefore, __m128i& eAndWords, __m128i (&message)[4],
                                   const std::uint8_t* block, __m128i byteOrder) {
  __m128i& words = message[Group % 4];
  if constexpr (Group < 4) {
    words = loadMessageWords(block, Group, byteOrder);
  } else {
    words = _mm_sha1msg1_epu32(words, message[(Group - 3) % 4]);
    words = _mm_xor_si128(words, message[(Group - 2) % 4]);
    words = _mm_sha1msg2_epu32(words, message[(Group - 1) % 4]);
  }
  if constexpr (Group == 0)
    eAndWords = _mm_add_epi32(eAndWords, words);
  else
    eAndWords = _mm_sha1nexte_epu32(abcdBefore, words);  // E is A of four rounds ago, rotated
  abcdBefore = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, eAndWords, Group / 5);
}

template <std::size_t... Groups>
SHA_EXTENSIONS_STEP void sha1Groups(__m128i& abcd, __m128i& abcdBefore, __m128i& eAndWords, const std::uint8_t* block,
                                    std::index_sequence<Groups...>) {
  const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
  __m128i message[4];
  (sha1Group<Groups>(abcd, abcdBefore, eAndWords, message, block, byteOrder), ...);
}

}  // namespace

bool shaExtensionsSupported() {
  static const bool supported = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = c & bit_SSSE3, sse41 = c & bit_SSE4_1;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & bit_SHA);
  }();
  return supported;
}

// Two lanes of `low` below two lanes of `high`, in one instruction; lanes are numbered lowest first.
template <int Low0, int Low1, int High0, int High1>
SHA_EXTENSIONS_STEP __m128i pickLanes(__m128i low, __m128i high) {
  constexpr int selector = Low0 | Low1 << 2 | High0 << 4 | High1 << 6;
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), selector));
}

SHA_EXTENSIONS_TARGET void sha256CompressShaExtensions(std::uint32_t* hash, const std::uint8_t* block) {
  // Lanes lowest first: abcd = (A, B, C, D), abef = (F, E, B, A), cdgh = (H, G, D, C).
  const __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hash));
  const __m128i efgh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hash + 4));
  const __m128i abefBefore = pickLanes<1, 0, 1, 0>(efgh, abcd);
  const __m128i cdghBefore = pickLanes<3, 2, 3, 2>(efgh, abcd);
  __m128i abef = abefBefore, cdgh = cdghBefore;

  sha256Groups(abef, cdgh, block, std::make_index_sequence<16>{});

  abef = _mm_add_epi32(abef, abefBefore);
  cdgh = _mm_add_epi32(cdgh, cdghBefore);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), pickLanes<3, 2, 3, 2>(abef, cdgh));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash + 4), pickLanes<1, 0, 1, 0>(abef, cdgh));
}

SHA_EXTENSIONS_TARGET void sha1CompressShaExtensions(std::uint32_t* hash, const std::uint8_t* block) {
  const __m128i abcdStart = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hash)), 0x1b);
  const __m128i eStart = _mm_set_epi32(static_cast<int>(hash[4]), 0, 0, 0);
  __m128i abcd = abcdStart, abcdBefore = abcdStart, eAndWords = eStart;

  sha1Groups(abcd, abcdBefore, eAndWords, block, std::make_index_sequence<20>{});

  const __m128i e = _mm_sha1nexte_epu32(abcdBefore, eStart);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), _mm_shuffle_epi32(_mm_add_epi32(abcd, abcdStart), 0x1b));
  hash[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

#else

bool shaExtensionsSupported() { return false; }
// Never chosen here; they exist so that the choice compiles everywhere.
void sha1CompressShaExtensions(std::uint32_t* hash, const std::uint8_t* block) { sha1CompressPortable(hash, block); }
void sha256CompressShaExtensions(std::uint32_t* hash, const std::uint8_t* block) {
  sha256CompressPortable(hash, block);
}

#endif
