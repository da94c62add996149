// Values: text and number conversions, the two comparisons, `+`, truth, integer wrap-around.
#include <cmath>
#include <limits>

#include "host/runtime/number_text.h"
#include "host/runtime/variant_operations.h"
#include "host_test_support.h"

namespace host {
namespace {

using testing::text;
// The integer extremes used below for wrap-around, saturation and text cases.
constexpr tTVInteger kMin = std::numeric_limits<tTVInteger>::min();
constexpr tTVInteger kMax = std::numeric_limits<tTVInteger>::max();

class VariantTest : public testing::LeakCheckedTest {};

// Void converts to empty text and integers print in full, even the minimum. Whole reals drop the
// fraction, so 1.0 gives "1". Large reals use exponent form, and NaN and the infinities are
// spelled out.
TEST_F(VariantTest, ConvertsToText) {
  struct Case {
    tTJSVariant value;
    std::u16string expected;
  } cases[] = {
      {tTJSVariant(), u""},
      {tTJSVariant(tTVInteger{-42}), u"-42"},
      {tTJSVariant(kMin), u"-9223372036854775808"},
      {tTJSVariant(4.5), u"4.5"},
      {tTJSVariant(1.0), u"1"},
      {tTJSVariant(0.1 + 0.2), u"0.3"},  // 15 significant digits
      {tTJSVariant(1e21), u"1e+21"},
      {tTJSVariant(std::nan("")), u"NaN"},
      {tTJSVariant(-INFINITY), u"-Infinity"},
      {tTJSVariant(u"text"), u"text"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.value), c.expected);
}

// parseNumber skips leading spaces, stops at the first unit that cannot continue the number, and
// accepts 0x and 0b prefixes. Text with no number, including the empty string, gives integer 0. A
// dangling exponent, as in "7e", leaves integer 7.
TEST_F(VariantTest, ReadsNumbersFromTextLeniently) {
  struct Case {
    const char16_t* text;
    bool isReal;
    double value;
  } cases[] = {
      {u"42", false, 42},         {u"  -17xyz", false, -17},
      {u"0x1F", false, 31},       {u"0b101", false, 5},
      {u"1.5", true, 1.5},        {u"2e3", true, 2000},
      {u"abc", false, 0},         {u"", false, 0},
      {u"+.5", true, 0.5},        {u"7e", false, 7},
      {u"1e400", true, INFINITY}, {u"99999999999999999999", true, 1e20},  // too big for an integer: read as a real
  };
  for (const Case& c : cases) {
    ParsedNumber parsed = parseNumber(c.text);
    // The message narrows each UTF-16 unit to a char, which is enough for these ASCII cases.
    EXPECT_EQ(parsed.isReal, c.isReal) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(parsed.isReal ? parsed.real : static_cast<double>(parsed.integer), c.value);
  }
  // Text read as a real truncates to an integer: 3.9 gives 3.
  EXPECT_EQ(tTJSVariant(u"3.9").AsInteger(), 3);
  EXPECT_EQ(tTJSVariant(u"1e300").AsInteger(), kMax);  // saturates instead of overflowing
  // NaN converts to integer 0 rather than raising.
  EXPECT_EQ(tTJSVariant(std::nan("")).AsInteger(), 0);
}

// Objects and octets raise ScriptError when read as numbers, and an integer raises when read as an
// object.
TEST_F(VariantTest, ObjectsAndOctetsDoNotBecomeNumbers) {
  ObjectRef<ArrayObject> array = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  EXPECT_THROW(tTJSVariant(array.get()).AsInteger(), ScriptError);
  EXPECT_THROW(tTJSVariant(reinterpret_cast<const tjs_uint8*>("ab"), 2).AsReal(), ScriptError);
  EXPECT_THROW(tTJSVariant(tTVInteger{1}).AsObjectNoAddRef(), ScriptError);
}

// Numbers are true when non-zero, and strings by the number they read as, so "abc" reads as 0 and
// is false. Objects are true unless the pointer is null.
TEST_F(VariantTest, Truth) {
  ObjectRef<ArrayObject> array = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  struct Case {
    tTJSVariant value;
    bool truth;
  } cases[] = {
      {tTJSVariant(), false},
      {tTJSVariant(tTVInteger{0}), false},
      {tTJSVariant(tTVInteger{-1}), true},
      {tTJSVariant(0.0), false},
      {tTJSVariant(0.5), true},
      {tTJSVariant(u"1"), true},
      {tTJSVariant(u"0"), false},
      {tTJSVariant(u"abc"), false},  // strings count by their number
      {tTJSVariant(array.get()), true},
      {tTJSVariant(static_cast<iTJSDispatch2*>(nullptr)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.AsBool(), c.truth) << testing::utf8(c.value);
}

// NormalCompare (==) converts between types: 1 equals "1", and void equals 0, "" and a null
// object. DiscernCompare (===) also needs the same type. "1.0" against 1 is compared as text and
// is unequal. A closure equals its plain object because only the object counts. NaN is unequal to
// itself under both.
TEST_F(VariantTest, Comparisons) {
  ObjectRef<ArrayObject> a = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  ObjectRef<ArrayObject> b = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  const tTJSVariant null(static_cast<iTJSDispatch2*>(nullptr));
  struct Case {
    tTJSVariant left, right;
    bool normal, discern;
  } cases[] = {
      {tTVInteger{1}, u"1", true, false},
      {tTVInteger{1}, 1.0, true, false},
      {u"1.0", tTVInteger{1}, false, false},  // compared as text
      {tTJSVariant(), tTVInteger{0}, true, false},
      {tTJSVariant(), u"", true, false},
      {tTJSVariant(), null, true, false},
      {tTJSVariant(), tTJSVariant(), true, true},
      {u"abc", u"abc", true, true},
      {a.get(), a.get(), true, true},
      {a.get(), b.get(), false, false},
      {tTJSVariant(a.get(), b.get()), tTJSVariant(a.get()), true, true},  // identity of the object
      {tTJSVariant(reinterpret_cast<const tjs_uint8*>("ab"), 2),
       tTJSVariant(reinterpret_cast<const tjs_uint8*>("ab"), 2), true, true},
      {std::nan(""), std::nan(""), false, false},
  };
  // == is checked in both operand orders to confirm it is symmetric; === is checked only left to
  // right.
  for (const Case& c : cases) {
    EXPECT_EQ(c.left.NormalCompare(c.right), c.normal) << testing::utf8(c.left) << " == " << testing::utf8(c.right);
    EXPECT_EQ(c.right.NormalCompare(c.left), c.normal) << testing::utf8(c.right) << " == " << testing::utf8(c.left);
    EXPECT_EQ(c.left.DiscernCompare(c.right), c.discern) << testing::utf8(c.left) << " === " << testing::utf8(c.right);
  }
}

// + concatenates when either side is a string, so 1 + "2" gives "12". An integer plus a real gives
// a real, void acts as 0, octets concatenate, and kMax + 1 wraps to kMin.
TEST_F(VariantTest, Addition) {
  struct Case {
    tTJSVariant left, right, sum;
  } cases[] = {
      {u"a", tTVInteger{1}, u"a1"},
      {tTVInteger{1}, u"2", u"12"},
      {tTVInteger{2}, 0.5, 2.5},
      {tTJSVariant(), tTVInteger{3}, tTVInteger{3}},
      {kMax, tTVInteger{1}, kMin},  // wraps
      {tTJSVariant(reinterpret_cast<const tjs_uint8*>("a"), 1), tTJSVariant(reinterpret_cast<const tjs_uint8*>("b"), 1),
       tTJSVariant(reinterpret_cast<const tjs_uint8*>("ab"), 2)},
  };
  // DiscernCompare makes the type count as well, so 2 + 0.5 must be the real 2.5 and void + 3 must
  // be the integer 3.
  for (const Case& c : cases)
    EXPECT_TRUE((c.left + c.right).DiscernCompare(c.sum)) << testing::utf8(c.left) << " + " << testing::utf8(c.right);
}

// Integer operations wrap in two's complement. kMax*2 gives -2, kMin-1 gives kMax, and -kMin stays
// kMin. kMin / -1 stays kMin, and kMin % -1 is 0. Division truncates toward zero, and % keeps the
// dividend's sign, so -7 % 3 is -1.
TEST_F(VariantTest, IntegerArithmeticWrapsAndDivisionByZeroRaises) {
  EXPECT_EQ(multiply(kMax, tTVInteger{2}).AsInteger(), -2);
  EXPECT_EQ(subtract(kMin, tTVInteger{1}).AsInteger(), kMax);
  EXPECT_EQ(negate(kMin).AsInteger(), kMin);
  EXPECT_EQ(integerDivide(kMin, tTVInteger{-1}).AsInteger(), kMin);
  EXPECT_EQ(modulo(kMin, tTVInteger{-1}).AsInteger(), 0);
  EXPECT_EQ(integerDivide(tTVInteger{10}, tTVInteger{3}).AsInteger(), 3);
  EXPECT_EQ(modulo(tTVInteger{-7}, tTVInteger{3}).AsInteger(), -1);
  EXPECT_EQ(shiftLeft(tTVInteger{1}, tTVInteger{64}).AsInteger(), 1);  // counts are taken modulo 64
  // 1 shifted by 63 sets only the sign bit, which is kMin.
  EXPECT_EQ(shiftLeft(tTVInteger{1}, tTVInteger{63}).AsInteger(), kMin);
  // The logical shift fills with zeros, so -1 shifted 60 keeps the low 4 bits: 15. The arithmetic
  // shift keeps the sign, so -16 shifted 2 gives -4.
  EXPECT_EQ(shiftRightLogical(tTVInteger{-1}, tTVInteger{60}).AsInteger(), 15);
  EXPECT_EQ(shiftRightArithmetic(tTVInteger{-16}, tTVInteger{2}).AsInteger(), -4);
  // divide gives a real even for two integers.
  EXPECT_EQ(divide(tTVInteger{1}, tTVInteger{2}).AsReal(), 0.5);
  EXPECT_THROW(integerDivide(tTVInteger{1}, tTVInteger{0}), ScriptError);
  // The divisor "0" converts to 0 and still raises.
  EXPECT_THROW(modulo(tTVInteger{1}, u"0"), ScriptError);
  EXPECT_TRUE(lessThan(u"abc", u"abd"));
  EXPECT_TRUE(lessThan(u"9", tTVInteger{10}));  // numeric unless both are strings
  // Two strings compare as text, and "9" sorts after "10" because '9' > '1'.
  EXPECT_FALSE(lessThan(u"9", u"10"));
}

// doVariantOperation changes target in place using the operand. LOR and LAND give 1 or 0. SR is
// logical, so -1 shifted 63 gives 1. INC and DEC ignore the operand.
TEST_F(VariantTest, DoVariantOperationCoversEveryCode) {
  struct Case {
    tjs_uint32 op;
    tTVInteger left, right, result;
  } cases[] = {
      {TJS_OP_BAND, 12, 10, 8}, {TJS_OP_BOR, 12, 10, 14}, {TJS_OP_BXOR, 12, 10, 6}, {TJS_OP_SUB, 5, 7, -2},
      {TJS_OP_ADD, 5, 7, 12},   {TJS_OP_MOD, 7, 3, 1},    {TJS_OP_IDIV, 7, 2, 3},   {TJS_OP_MUL, 6, 7, 42},
      {TJS_OP_LOR, 0, 3, 1},    {TJS_OP_LAND, 2, 0, 0},   {TJS_OP_SAR, -8, 1, -4},  {TJS_OP_SAL, 3, 2, 12},
      {TJS_OP_SR, -1, 63, 1},   {TJS_OP_INC, 4, 0, 5},    {TJS_OP_DEC, 4, 0, 3},
  };
  for (const Case& c : cases) {
    tTJSVariant target(c.left);
    tTJSVariant operand(c.right);
    doVariantOperation(c.op, target, &operand);
    EXPECT_EQ(target.AsInteger(), c.result) << "op " << c.op;
  }
  tTJSVariant target(tTVInteger{1});
  tTJSVariant two(tTVInteger{2});
  // DIV turns the integers 1 and 2 into the real 0.5.
  doVariantOperation(TJS_OP_DIV, target, &two);
  EXPECT_EQ(target.AsReal(), 0.5);
  // A binary operation with no operand throws ScriptError.
  EXPECT_THROW(doVariantOperation(TJS_OP_ADD, target, nullptr), ScriptError);
}

// liveCounts().strings counts text blocks. a, its copy b and the variant v all share one block, so
// the count rises by one. An empty string made from null allocates nothing, and the count returns
// to before at scope end.
TEST_F(VariantTest, StringsShareTheirTextAndCountLive) {
  std::int64_t before = liveCounts().strings;
  {
    tTJSString a(u"shared");
    tTJSString b = a;
    tTJSVariant v(b);
    EXPECT_EQ(liveCounts().strings, before + 1);
    // The variant holds the very block a does, not a copy.
    EXPECT_EQ(v.AsStringNoAddRef(), a.AsVariantStringNoAddRef());
    tTJSString empty(static_cast<const tjs_char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.c_str()[0], u'\0');
    EXPECT_EQ(liveCounts().strings, before + 1);  // empty strings allocate nothing
  }
  EXPECT_EQ(liveCounts().strings, before);
}

TEST_F(VariantTest, BufferWrittenThroughAllocBufferTakesItsLengthFromTheTerminator) {
  tTJSString original(u"keep");
  tTJSString s = original;
  // AllocBuffer on a string that shares its text with original still leaves original reading
  // "keep", as the later check shows.
  tjs_char* buffer = s.AllocBuffer(10);
  // Copies 4 units, including the terminator that FixLen uses to fix the length at 3 within the
  // 10-unit buffer.
  std::char_traits<char16_t>::copy(buffer, u"abc", 4);
  s.FixLen();
  EXPECT_EQ(s.view(), u"abc");
  EXPECT_EQ(original.view(), u"keep");  // the shared text is never written
}

}  // namespace
}  // namespace host
