// The script's operators on values: arithmetic with two's-complement wrap, bit operations,
// ordering and the read-modify-write operations of TJSDoVariantOperation.
#pragma once

#include "host/runtime/variant.h"

namespace host {

tTJSVariant subtract(const tTJSVariant& a, const tTJSVariant& b);
tTJSVariant multiply(const tTJSVariant& a, const tTJSVariant& b);
tTJSVariant divide(const tTJSVariant& a, const tTJSVariant& b);         // `/`: always real
tTJSVariant integerDivide(const tTJSVariant& a, const tTJSVariant& b);  // `\`: ScriptError on zero
tTJSVariant modulo(const tTJSVariant& a, const tTJSVariant& b);         // `%`: ScriptError on zero
tTJSVariant bitAnd(const tTJSVariant& a, const tTJSVariant& b);
tTJSVariant bitOr(const tTJSVariant& a, const tTJSVariant& b);
tTJSVariant bitXor(const tTJSVariant& a, const tTJSVariant& b);
// Shift counts are taken modulo 64.
tTJSVariant shiftLeft(const tTJSVariant& a, const tTJSVariant& b);             // `<<`
tTJSVariant shiftRightArithmetic(const tTJSVariant& a, const tTJSVariant& b);  // `>>`
tTJSVariant shiftRightLogical(const tTJSVariant& a, const tTJSVariant& b);     // `>>>`
tTJSVariant logicalOr(const tTJSVariant& a, const tTJSVariant& b);             // 0 or 1
tTJSVariant logicalAnd(const tTJSVariant& a, const tTJSVariant& b);            // 0 or 1

// Strings compare as text when both sides are strings, everything else numerically.
bool lessThan(const tTJSVariant& a, const tTJSVariant& b);
bool greaterThan(const tTJSVariant& a, const tTJSVariant& b);

tTJSVariant negate(const tTJSVariant& a);     // unary -
tTJSVariant toNumber(const tTJSVariant& a);   // unary +
tTJSVariant bitNot(const tTJSVariant& a);     // ~
tTJSVariant increment(const tTJSVariant& a);  // a + 1, numeric
tTJSVariant decrement(const tTJSVariant& a);  // a - 1, numeric

// target = target <op> *operand for the TJS_OP_* codes (the low 5 bits of op); INC and DEC
// ignore the operand. ScriptError for an unknown code or a missing operand.
void doVariantOperation(tjs_uint32 op, tTJSVariant& target, const tTJSVariant* operand);

}  // namespace host
