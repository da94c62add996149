// Block buffering, padding, bit count and hex text shared by the SHA-1 and SHA-256 contexts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

// Derived supplies processBlock(), which compresses `block` into `intermediateHash`.
template <class Derived, int HashWordCount>
class ShaContextBase {
 public:
  static constexpr int kBlockSize = 64;
  static constexpr int kHashWordCount = HashWordCount;
  static constexpr int kHexDigestSize = 8 * HashWordCount + 1;  // with the terminating zero

  void input(const std::uint8_t* bytes, std::uint32_t count) {
    if (count == 0) return;
    lengthLow += count << 3;
    if (lengthLow < (count << 3)) ++lengthHigh;
    lengthHigh += count >> 29;
    while (count > 0) {
      if (blockIndex == 0 && count >= kBlockSize) {
        // A whole block: a copy of fixed size, which the compiler turns into a few moves.
        std::memcpy(block, bytes, kBlockSize);
        static_cast<Derived*>(this)->processBlock();
        bytes += kBlockSize;
        count -= kBlockSize;
        continue;
      }
      std::uint32_t room = kBlockSize - static_cast<std::uint32_t>(blockIndex);
      std::uint32_t taken = count < room ? count : room;
      std::memcpy(block + blockIndex, bytes, taken);
      blockIndex += static_cast<std::int32_t>(taken);
      bytes += taken;
      count -= taken;
      if (blockIndex == kBlockSize) {
        static_cast<Derived*>(this)->processBlock();
        blockIndex = 0;
      }
    }
  }

  // Pads and appends the length; afterwards intermediateHash holds the digest.
  void finish() {
    std::uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
      length[i] = static_cast<std::uint8_t>(lengthHigh >> (24 - 8 * i));
      length[4 + i] = static_cast<std::uint8_t>(lengthLow >> (24 - 8 * i));
    }
    // 0x80, then zeros until the length fits in the last 8 bytes of a block.
    static constexpr std::uint8_t kPadding[kBlockSize] = {0x80};
    input(kPadding, static_cast<std::uint32_t>((55 - blockIndex) & 63) + 1);
    input(length, 8);
  }

  // Writes the digest as lower-case hex into text (kHexDigestSize bytes); false for a null text.
  bool hexDigest(char* text) const {
    if (text == nullptr) return false;
    for (int i = 0; i < HashWordCount; ++i)
      std::snprintf(text + 8 * i, 9, "%08x", static_cast<unsigned>(intermediateHash[i]));
    return true;
  }

  std::uint32_t intermediateHash[HashWordCount];
  std::uint32_t lengthLow;   // message length in bits, low word
  std::uint32_t lengthHigh;  // message length in bits, high word
  std::uint8_t block[kBlockSize];
  std::int32_t blockIndex;  // bytes waiting in block, 0 ... 63

 protected:
  ShaContextBase() = default;
  ~ShaContextBase() = default;

  void start(const std::uint32_t (&initialHash)[HashWordCount]) {
    std::memcpy(intermediateHash, initialHash, sizeof intermediateHash);
    lengthLow = lengthHigh = 0;
    blockIndex = 0;
  }
};

// The portable compression: loads the block as big-endian words, runs the rounds over a copy of
// the hash words and adds the result back in.
template <int HashWordCount, class Rounds>
void compressPortably(std::uint32_t* hash, const std::uint8_t* block, Rounds rounds) {
  std::uint32_t schedule[16];
  for (int t = 0; t < 16; ++t) {
    const std::uint8_t* p = block + 4 * t;
    schedule[t] =
        std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
  }
  std::uint32_t v[HashWordCount];
  std::memcpy(v, hash, sizeof v);
  rounds(v, schedule);
  for (int i = 0; i < HashWordCount; ++i) hash[i] += v[i];
}
