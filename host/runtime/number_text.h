// Number ↔ text conversions of the script language.
#pragma once

#include <string>
#include <string_view>

#include "abi/tjs_types.h"

namespace host {

std::u16string integerToText(tTVInteger value);
// "%.15g"; NaN and infinities as "NaN", "+Infinity", "-Infinity".
std::u16string realToText(tTVReal value);

// Lenient parse of the leading number in `text` (whitespace, sign, 0x/0b prefixes, fraction,
// exponent, "NaN", "Infinity"); text without a number gives integer 0.
struct ParsedNumber {
  bool isReal = false;
  tTVInteger integer = 0;
  tTVReal real = 0;
};
ParsedNumber parseNumber(std::u16string_view text);

// Truncation toward zero, saturating at the integer range; NaN gives 0.
tTVInteger realToInteger(tTVReal value);

}  // namespace host
