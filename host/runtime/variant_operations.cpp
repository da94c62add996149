// The script's operators on values. Integer arithmetic runs on unsigned 64-bit values so that
// overflow wraps as two's complement instead of being undefined.
#include "host/runtime/variant_operations.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "host/runtime/script_error.h"

namespace host {
namespace {

using Unsigned = std::uint64_t;

// bits and wrap reinterpret between signed and unsigned 64-bit values, so bits(-1) is 2^64-1 and
// wrap of that is -1 again; arithmetic done in between wraps modulo 2^64.
tTVInteger wrap(Unsigned value) { return static_cast<tTVInteger>(value); }
Unsigned bits(tTVInteger value) { return static_cast<Unsigned>(value); }

// Applies the integer form when both operands are integers (after string conversion), else
// the real form.
template <typename IntegerOp, typename RealOp>
tTJSVariant numeric(const tTJSVariant& a, const tTJSVariant& b, IntegerOp integerOp, RealOp realOp) {
  // AsNumber turns integer-like text into an integer and void into 0, so "3" - 1 takes the integer
  // form and gives 2, while "1.5" - 1 takes the real form and gives 0.5.
  tTJSVariant x = a.AsNumber();
  tTJSVariant y = b.AsNumber();
  if (x.Type() == tvtInteger && y.Type() == tvtInteger) return tTJSVariant(integerOp(x.AsInteger(), y.AsInteger()));
  return tTJSVariant(realOp(x.AsReal(), y.AsReal()));
}

// Shared by integer division and modulo, so a zero divisor raises the same ScriptError for both.
tTVInteger divisor(const tTJSVariant& b) {
  tTVInteger value = b.AsInteger();
  if (value == 0) throwError(tTJSString(u"division by zero"));
  return value;
}

// The mask keeps the count in 0..63, so a count of 65 shifts by 1 and -1 shifts by 63.
int shiftCount(const tTJSVariant& b) { return static_cast<int>(b.AsInteger() & 63); }

}  // namespace

// In the integer form the minimum minus 1 wraps to the maximum.
tTJSVariant subtract(const tTJSVariant& a, const tTJSVariant& b) {
  return numeric(
      a, b, [](tTVInteger x, tTVInteger y) { return wrap(bits(x) - bits(y)); },
      [](tTVReal x, tTVReal y) { return x - y; });
}

tTJSVariant multiply(const tTJSVariant& a, const tTJSVariant& b) {
  return numeric(
      a, b, [](tTVInteger x, tTVInteger y) { return wrap(bits(x) * bits(y)); },
      [](tTVReal x, tTVReal y) { return x * y; });
}

// There is no zero check here, unlike integer division: 7 / 2 gives 3.5 and a zero divisor follows
// real arithmetic.
tTJSVariant divide(const tTJSVariant& a, const tTJSVariant& b) { return tTJSVariant(a.AsReal() / b.AsReal()); }

tTJSVariant integerDivide(const tTJSVariant& a, const tTJSVariant& b) {
  tTVInteger x = a.AsInteger();
  tTVInteger y = divisor(b);
  // The minimum divided by -1 does not fit; it wraps to itself.
  if (y == -1) return tTJSVariant(wrap(0 - bits(x)));
  return tTJSVariant(x / y);
}

tTJSVariant modulo(const tTJSVariant& a, const tTJSVariant& b) {
  tTVInteger x = a.AsInteger();
  tTVInteger y = divisor(b);
  // x % -1 is 0 for every x; answering directly keeps the minimum value out of the % below.
  if (y == -1) return tTJSVariant(tTVInteger{0});
  // The sign follows the dividend: -7 % 2 gives -1.
  return tTJSVariant(x % y);
}

tTJSVariant bitAnd(const tTJSVariant& a, const tTJSVariant& b) { return tTJSVariant(a.AsInteger() & b.AsInteger()); }
tTJSVariant bitOr(const tTJSVariant& a, const tTJSVariant& b) { return tTJSVariant(a.AsInteger() | b.AsInteger()); }
tTJSVariant bitXor(const tTJSVariant& a, const tTJSVariant& b) { return tTJSVariant(a.AsInteger() ^ b.AsInteger()); }

tTJSVariant shiftLeft(const tTJSVariant& a, const tTJSVariant& b) {
  // Shifting the unsigned bits lets bits leave the top: 1 << 63 gives the minimum value.
  return tTJSVariant(wrap(bits(a.AsInteger()) << shiftCount(b)));
}

tTJSVariant shiftRightArithmetic(const tTJSVariant& a, const tTJSVariant& b) {
  // Shifting the signed value copies the sign bit in: -8 >> 1 gives -4.
  return tTJSVariant(a.AsInteger() >> shiftCount(b));
}

tTJSVariant shiftRightLogical(const tTJSVariant& a, const tTJSVariant& b) {
  // Zeros come in from the top: -1 >>> 60 gives 15.
  return tTJSVariant(wrap(bits(a.AsInteger()) >> shiftCount(b)));
}

tTJSVariant logicalOr(const tTJSVariant& a, const tTJSVariant& b) {
  // Both operands are already values here, so nothing short-circuits; only the result is reduced
  // to 0 or 1.
  return tTJSVariant(tTVInteger{a.AsBool() || b.AsBool()});
}

tTJSVariant logicalAnd(const tTJSVariant& a, const tTJSVariant& b) {
  return tTJSVariant(tTVInteger{a.AsBool() && b.AsBool()});
}

bool lessThan(const tTJSVariant& a, const tTJSVariant& b) {
  // Two strings compare as text, so "10" < "9" is true, while "10" < 9 is false numerically.
  if (a.Type() == tvtString && b.Type() == tvtString) return a.AsString() < b.AsString();
  tTJSVariant x = a.AsNumber();
  tTJSVariant y = b.AsNumber();
  if (x.Type() == tvtInteger && y.Type() == tvtInteger) return x.AsInteger() < y.AsInteger();
  return x.AsReal() < y.AsReal();
}

bool greaterThan(const tTJSVariant& a, const tTJSVariant& b) { return lessThan(b, a); }

tTJSVariant negate(const tTJSVariant& a) {
  tTJSVariant x = a.AsNumber();
  // Negating the minimum wraps back to the minimum.
  if (x.Type() == tvtInteger) return tTJSVariant(wrap(0 - bits(x.AsInteger())));
  return tTJSVariant(-x.AsReal());
}

tTJSVariant toNumber(const tTJSVariant& a) { return a.AsNumber(); }

tTJSVariant bitNot(const tTJSVariant& a) { return tTJSVariant(~a.AsInteger()); }

// AsNumber comes first so that operator+ adds instead of concatenating: "5" becomes 6, not "51".
tTJSVariant increment(const tTJSVariant& a) { return a.AsNumber() + tTJSVariant(tTVInteger{1}); }

tTJSVariant decrement(const tTJSVariant& a) { return subtract(a, tTJSVariant(tTVInteger{1})); }

void doVariantOperation(tjs_uint32 op, tTJSVariant& target, const tTJSVariant* operand) {
  op &= TJS_OP_MASK;
  // INC and DEC are handled before the operand check, so they work with a null operand.
  if (op == TJS_OP_INC) {
    target = increment(target);
    return;
  }
  if (op == TJS_OP_DEC) {
    target = decrement(target);
    return;
  }
  if (!operand) throwError(tTJSString(u"missing operand"));
  const tTJSVariant& b = *operand;
  switch (op) {
    case TJS_OP_BAND: target = bitAnd(target, b); return;
    case TJS_OP_BOR: target = bitOr(target, b); return;
    case TJS_OP_BXOR: target = bitXor(target, b); return;
    case TJS_OP_SUB: target = subtract(target, b); return;
    // Addition goes through operator+, so a string on either side concatenates.
    case TJS_OP_ADD: target = target + b; return;
    case TJS_OP_MOD: target = modulo(target, b); return;
    case TJS_OP_DIV: target = divide(target, b); return;
    case TJS_OP_IDIV: target = integerDivide(target, b); return;
    case TJS_OP_MUL: target = multiply(target, b); return;
    case TJS_OP_LOR: target = logicalOr(target, b); return;
    case TJS_OP_LAND: target = logicalAnd(target, b); return;
    case TJS_OP_SAR: target = shiftRightArithmetic(target, b); return;
    case TJS_OP_SAL: target = shiftLeft(target, b); return;
    case TJS_OP_SR: target = shiftRightLogical(target, b); return;
    default: throwError(tTJSString(u"unknown operation code ") + tTJSString(static_cast<tjs_int>(op)));
  }
}

}  // namespace host
