// Scalar types, value-type codes, member flags and result codes shared by host and plug-in.
#pragma once

#include <cstddef>
#include <cstdint>

using tjs_char = char16_t;  // one UTF-16 code unit
using tjs_nchar = char;     // narrow text in the host's code page
using tjs_int = std::int32_t;
using tjs_uint = std::uint32_t;
using tjs_int8 = std::int8_t;
using tjs_uint8 = std::uint8_t;
using tjs_int16 = std::int16_t;
using tjs_uint16 = std::uint16_t;
using tjs_int32 = std::int32_t;
using tjs_uint32 = std::uint32_t;
using tjs_int64 = std::int64_t;
using tjs_uint64 = std::uint64_t;
using tjs_real = double;
using tTVInteger = tjs_int64;
using tTVReal = double;
using tjs_error = tjs_int32;

// Host values are opaque to the plug-in: it only needs to reserve room for them. A variant is a
// union of an object pair (two pointers), a 64-bit integer and a double, followed by its 32-bit
// type: 16 bytes where pointers have 4 (i686 Windows, the engine's own platform), 24 where they
// have 8 (x86_64 Windows and Linux). Its alignment is that of the 64-bit members, 8 on all three.
namespace vornex_abi {
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "a target with 32-bit or 64-bit pointers");
inline constexpr std::size_t kVariantSize = sizeof(void*) == 4 ? 16 : 24;
inline constexpr std::size_t kVariantAlign = 8;
inline constexpr std::size_t kStringSize = sizeof(void*);  // a string is one handle
inline constexpr std::size_t kStringAlign = alignof(void*);
}  // namespace vornex_abi

// Value types held by a variant.
enum tTJSVariantType : tjs_int32 {
  tvtVoid = 0,
  tvtObject = 1,
  tvtString = 2,
  tvtOctet = 3,
  tvtInteger = 4,
  tvtReal = 5,
};

// Member flags.
inline constexpr tjs_uint32 TJS_MEMBERENSURE = 0x200;      // ensureMemberFlag: create if missing
inline constexpr tjs_uint32 TJS_MEMBERMUSTEXIST = 0x400;   // memberMustExistFlag: fail if missing
inline constexpr tjs_uint32 TJS_IGNOREPROP = 0x800;        // ignorePropertyFlag: the property object itself
inline constexpr tjs_uint32 TJS_HIDDENMEMBER = 0x1000;     // hiddenMemberFlag
inline constexpr tjs_uint32 TJS_STATICMEMBER = 0x10000;    // staticMemberFlag
inline constexpr tjs_uint32 TJS_ENUM_NO_VALUE = 0x100000;  // enumeration without values
inline constexpr tjs_uint32 TJS_NII_STARTUP_NATIVE = 0x0;  // (reserved)

// Requests of queryNativeInstance.
inline constexpr tjs_uint32 TJS_NIS_REGISTER = 0x00000001;
inline constexpr tjs_uint32 TJS_NIS_GETINSTANCE = 0x00000002;

// ClassInstanceInfo requests.
inline constexpr tjs_uint32 TJS_CII_ADD = 0x00000001;
inline constexpr tjs_uint32 TJS_CII_GET = 0x00000000;

// Result codes: any negative one is a failure.
inline constexpr tjs_error TJS_S_OK = 0;
inline constexpr tjs_error TJS_S_TRUE = 1;
inline constexpr tjs_error TJS_S_FALSE = 2;
inline constexpr tjs_error TJS_E_FAIL = -1;
inline constexpr tjs_error TJS_E_MEMBERNOTFOUND = -1001;
inline constexpr tjs_error TJS_E_NOTIMPL = -1002;
inline constexpr tjs_error TJS_E_INVALIDPARAM = -1003;
inline constexpr tjs_error TJS_E_BADPARAMCOUNT = -1004;
inline constexpr tjs_error TJS_E_INVALIDTYPE = -1005;
inline constexpr tjs_error TJS_E_INVALIDOBJECT = -1006;
inline constexpr tjs_error TJS_E_ACCESSDENYED = -1007;      // resultReadOnly: a read-only property was assigned
inline constexpr tjs_error TJS_E_NATIVECLASSCRASH = -1008;  // resultNoNativeInstance

inline constexpr bool TJS_SUCCEEDED(tjs_error hr) { return hr >= 0; }
inline constexpr bool TJS_FAILED(tjs_error hr) { return hr < 0; }

// Operation codes for applyOperation / TJSDoVariantOperation (the low 5 bits of the flag).
enum : tjs_uint32 {
  TJS_OP_BAND = 0x0001,
  TJS_OP_BOR = 0x0002,
  TJS_OP_BXOR = 0x0003,
  TJS_OP_SUB = 0x0004,
  TJS_OP_ADD = 0x0005,
  TJS_OP_MOD = 0x0006,
  TJS_OP_DIV = 0x0007,
  TJS_OP_IDIV = 0x0008,
  TJS_OP_MUL = 0x0009,
  TJS_OP_LOR = 0x000a,
  TJS_OP_LAND = 0x000b,
  TJS_OP_SAR = 0x000c,
  TJS_OP_SAL = 0x000d,
  TJS_OP_SR = 0x000e,
  TJS_OP_INC = 0x000f,
  TJS_OP_DEC = 0x0010,
  TJS_OP_MASK = 0x001f,
};

// Host value classes. Each side completes them its own way: the host with its real
// representation, the plug-in with opaque storage of the sizes above.
class tTJSVariant;
class tTJSString;
using ttstr = tTJSString;
class tTJSVariantString;
class tTJSVariantOctet;
class iTJSDispatch2;
