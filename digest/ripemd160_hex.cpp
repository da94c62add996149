// RIPEMD-160 through libcrypto's low-level interface (deprecated in OpenSSL 3, still the one we use).
#include <openssl/ripemd.h>

#include "digest/hex_digest.h"

namespace vornex::digest {

std::optional<std::string> ripemd160Hex(const std::uint8_t* bytes, std::size_t count) {
  RIPEMD160_CTX context;
  if (RIPEMD160_Init(&context) == 0) return std::nullopt;
  RIPEMD160_Update(&context, bytes, count);
  unsigned char digest[RIPEMD160_DIGEST_LENGTH];
  RIPEMD160_Final(digest, &context);
  return bytesToHex(digest, sizeof digest);
}

}  // namespace vornex::digest
