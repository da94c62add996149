// The hash of member names, shared by member tables and the table of interned names, so that a
// write of a new member hashes its name once for the lookups, the insert and the interning.
#pragma once

#include <cstdint>
#include <string_view>

#include "abi/tjs_types.h"

namespace host {

struct HashedName {
  std::u16string_view text;
  std::uint32_t hash;  // never 0, which marks an empty bucket
};

namespace name_hash_detail {
// FNV-1a over the UTF-16 units, then a final mix so that the low bits, which pick the bucket,
// depend on every unit.
constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325u, kPrime = 0x100000001b3u;

inline std::uint32_t mixed(std::uint64_t hash) {
  hash ^= hash >> 31;
  hash *= 0x7fb5d329728ea185u;
  const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
  return folded ? folded : 1;
}
}  // namespace name_hash_detail

inline HashedName hashedName(std::u16string_view text) {
  std::uint64_t hash = name_hash_detail::kOffsetBasis;
  for (const char16_t unit : text) hash = (hash ^ unit) * name_hash_detail::kPrime;
  return {text, name_hash_detail::mixed(hash)};
}

// A terminated name, measured and hashed in one pass; the same hash as for its view.
inline HashedName hashedName(const tjs_char* terminated) {
  std::uint64_t hash = name_hash_detail::kOffsetBasis;
  const tjs_char* end = terminated;
  for (; *end; ++end) hash = (hash ^ static_cast<char16_t>(*end)) * name_hash_detail::kPrime;
  return {std::u16string_view(terminated, static_cast<std::size_t>(end - terminated)), name_hash_detail::mixed(hash)};
}

}  // namespace host
