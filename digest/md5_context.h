// MD5 message digest (RFC 1321) over a byte string fed in pieces.
#pragma once

#include <cstdint>

struct Md5Context {
  static constexpr int kBlockSize = 64;
  static constexpr int kDigestSize = 16;

  std::uint32_t bitCount[2];        // message length in bits, low word first
  std::uint32_t state[4];           // chaining words A, B, C, D
  std::uint8_t buffer[kBlockSize];  // incomplete block; its fill level follows from bitCount[0]

  void init();
  // Inputs stay below 2^31 bytes; a count of zero or less adds nothing.
  void update(const std::uint8_t* bytes, std::int32_t count);
  void finish(std::uint8_t digest[kDigestSize]);
  void processBlock(const std::uint8_t block[kBlockSize]);
};
