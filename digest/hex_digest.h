// One-shot digests of a byte string as lower-case hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vornex::digest {

std::string md5Hex(const std::uint8_t* bytes, std::size_t count);
std::string sha1Hex(const std::uint8_t* bytes, std::size_t count);
std::string sha256Hex(const std::uint8_t* bytes, std::size_t count);
// nullopt when libcrypto cannot set up its context.
std::optional<std::string> ripemd160Hex(const std::uint8_t* bytes, std::size_t count);

// Two lower-case digits per byte, in order.
std::string bytesToHex(const std::uint8_t* bytes, std::size_t count);

}  // namespace vornex::digest
