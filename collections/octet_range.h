// Range check of cutOctet, in 64-bit arithmetic so no start, length or size can wrap past it.
#pragma once

#include <cstdint>

namespace vornex::collections {

// Which check a cut fails first, in the order the script sees them.
enum class OctetCutCheck { Ok, EmptySource, BadStart, BadLength, PastEnd };

constexpr OctetCutCheck checkOctetCut(std::uint32_t size, std::int32_t start, std::int32_t length) {
  const std::int64_t wideSize = size;
  if (wideSize < 1) return OctetCutCheck::EmptySource;
  if (start < 0 || start >= wideSize) return OctetCutCheck::BadStart;
  if (length < 1 || length > wideSize) return OctetCutCheck::BadLength;
  if (std::int64_t{start} + std::int64_t{length} > wideSize) return OctetCutCheck::PastEnd;
  return OctetCutCheck::Ok;
}

}  // namespace vornex::collections
