// cutOctet's range check, including sizes and positions where 32-bit sums would wrap.
#include "collections/octet_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using vornex::collections::checkOctetCut;
using vornex::collections::OctetCutCheck;

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::uint32_t kHugeSize = 0xC0000000u;  // above the signed 32-bit range

struct CutCase {
  std::uint32_t size;
  std::int32_t start;
  std::int32_t length;
  OctetCutCheck expected;
};

constexpr CutCase kCases[] = {
    {4, 1, 2, OctetCutCheck::Ok},
    {4, 0, 4, OctetCutCheck::Ok},
    {4, 3, 1, OctetCutCheck::Ok},
    {0, 0, 1, OctetCutCheck::EmptySource},
    {0, -1, 0, OctetCutCheck::EmptySource},
    {4, 4, 1, OctetCutCheck::BadStart},
    {4, -1, 1, OctetCutCheck::BadStart},
    {4, kIntMin, 1, OctetCutCheck::BadStart},
    {4, 0, 0, OctetCutCheck::BadLength},
    {4, 0, 5, OctetCutCheck::BadLength},
    {4, 0, kIntMin, OctetCutCheck::BadLength},
    {4, 3, 2, OctetCutCheck::PastEnd},
    // start + length exceeds 2^31 - 1: a 32-bit sum would wrap negative and pass.
    {0x80000000u, kIntMax - 1, kIntMax, OctetCutCheck::PastEnd},
    {kHugeSize, kIntMax, kIntMax, OctetCutCheck::PastEnd},
    {0xFFFFFFFFu, kIntMax, kIntMax, OctetCutCheck::Ok},
    {kHugeSize, 0x40000001, kIntMax, OctetCutCheck::Ok},  // ends exactly at the end
    {kHugeSize, 0x40000002, kIntMax, OctetCutCheck::PastEnd},
};

TEST(OctetRangeTest, ChecksInOrderWithoutWrapping) {
  for (const CutCase& c : kCases)
    EXPECT_EQ(checkOctetCut(c.size, c.start, c.length), c.expected)
        << "size " << c.size << " start " << c.start << " length " << c.length;
}

}  // namespace
