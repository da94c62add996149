// MD5, SHA-1 and SHA-256 of a whole byte string through the project's own contexts.
#include "digest/hex_digest.h"

#include <algorithm>

#include "digest/md5_context.h"
#include "digest/sha1_context.h"
#include "digest/sha256_context.h"

namespace vornex::digest {

std::string bytesToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // The string is presized to two characters per byte, high nibble first; for example, 0x3a
  // becomes "3a".
  std::string text(2 * count, '0');
  for (std::size_t i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return text;
}

std::string md5Hex(const std::uint8_t* bytes, std::size_t count) {
  // Md5Context counts in signed 32 bits, so feed it pieces it can take.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  Md5Context context;
  context.init();
  while (count > 0) {
    // Pieces of 2^30 bytes fit in a signed 32-bit count, so a 3 GiB input goes in as three
    // updates.
    const std::size_t piece = std::min(count, kPiece);
    context.update(bytes, static_cast<std::int32_t>(piece));
    bytes += piece;
    count -= piece;
  }
  std::uint8_t digest[Md5Context::kDigestSize];
  context.finish(digest);
  return bytesToHex(digest, sizeof digest);
}

namespace {

template <class Context>
std::string shaHex(const std::uint8_t* bytes, std::size_t count) {
  // The SHA contexts take unsigned 32-bit lengths, and the same piece size keeps each length in
  // range.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  Context context;
  while (count > 0) {
    const std::size_t piece = std::min(count, kPiece);
    context.input(bytes, static_cast<std::uint32_t>(piece));
    bytes += piece;
    count -= piece;
  }
  context.finish();
  char text[Context::kHexDigestSize];
  context.hexDigest(text);
  // kHexDigestSize counts the terminating NUL, which is left out of the returned string.
  return std::string(text, Context::kHexDigestSize - 1);
}

}  // namespace

std::string sha1Hex(const std::uint8_t* bytes, std::size_t count) { return shaHex<Sha1Context>(bytes, count); }

std::string sha256Hex(const std::uint8_t* bytes, std::size_t count) { return shaHex<Sha256Context>(bytes, count); }

}  // namespace vornex::digest
