// Variant storage, conversions and comparisons.
#include "host/runtime/variant.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "host/runtime/narrow_text.h"
#include "host/runtime/number_text.h"
#include "host/runtime/script_error.h"
#include "host/runtime/variant_operations.h"

namespace {

[[noreturn]] void throwConversion(tTJSVariantType from, const char16_t* to) {
  // Gives messages like "cannot convert Object to Integer".
  host::throwError(tTJSString(u"cannot convert ") + host::typeName(from) + tTJSString(u" to ") + tTJSString(to));
}

tTJSString objectText(const tTJSVariantClosure& closure) {
  if (!closure.Object) return tTJSString(u"(null)");
  char buffer[64];
  // 64 bytes hold both pointers in hex with the surrounding text, even for 64-bit pointers.
  std::snprintf(buffer, sizeof buffer, "(object 0x%" PRIxPTR ":0x%" PRIxPTR ")",
                reinterpret_cast<std::uintptr_t>(closure.Object), reinterpret_cast<std::uintptr_t>(closure.ObjThis));
  return tTJSString::fromUtf8(buffer);
}

bool sameBytes(const tTJSVariantOctet* a, const tTJSVariantOctet* b) {
  // A null octet counts as length 0, so it equals an empty octet; memcmp is skipped at length 0,
  // where the data may be null.
  tjs_uint lengthA = a ? a->GetLength() : 0;
  tjs_uint lengthB = b ? b->GetLength() : 0;
  return lengthA == lengthB && (lengthA == 0 || std::memcmp(a->GetData(), b->GetData(), lengthA) == 0);
}

tTVInteger wrappingAdd(tTVInteger a, tTVInteger b) {
  // The sum is taken in unsigned arithmetic, so overflow wraps instead of being undefined: with
  // 64-bit integers, the maximum plus 1 gives the minimum.
  return static_cast<tTVInteger>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace

// The variant holds its own reference to both the object and its context.
tTJSVariant::tTJSVariant(iTJSDispatch2* object, iTJSDispatch2* context) noexcept : type_(tvtObject) {
  storage_.object = {object, context};
  if (object) object->AddRef();
  if (context) context->AddRef();
}

tTJSVariant::tTJSVariant(const tTJSString& text) noexcept : type_(tvtString) {
  // The empty string has no block, so a string variant may hold null.
  storage_.string = text.AsVariantStringNoAddRef();
  if (storage_.string) storage_.string->AddRef();
}

tTJSVariant::tTJSVariant(tTJSVariantOctet* octet) noexcept : type_(tvtOctet) {
  storage_.octet = octet;
  if (octet) octet->AddRef();
}

tTJSVariant::tTJSVariant(const tjs_uint8* data, tjs_uint length) : type_(tvtOctet) {
  // Keeps the reference create returns, where the pointer constructor above adds one of its own.
  storage_.octet = tTJSVariantOctet::create(data, length);
}

void tTJSVariant::release() noexcept {
  // Detach first: releasing may run finalizers that look at this variant again.
  Storage old = storage_;
  tTJSVariantType oldType = type_;
  // The type is reset and the storage zeroed before any Release, so code run by a finalizer sees a
  // void variant.
  type_ = tvtVoid;
  storage_.integer = 0;
  switch (oldType) {
    case tvtObject:
      if (old.object.Object) old.object.Object->Release();
      if (old.object.ObjThis) old.object.ObjThis->Release();
      break;
    case tvtString:
      if (old.string) old.string->Release();
      break;
    case tvtOctet:
      if (old.octet) old.octet->Release();
      break;
    default: break;
  }
}

// Assignments build a temporary variant and assign it, so reference counting stays in the
// constructors and release.
tTJSVariant& tTJSVariant::operator=(const tTJSString& text) noexcept { return *this = tTJSVariant(text); }

tTJSVariant& tTJSVariant::operator=(const tjs_nchar* narrow) {
  // A null narrow text gives the empty string.
  return *this = tTJSVariant(tTJSString(narrow ? host::fromNarrow(narrow) : std::u16string()));
}

// An object assigned alone gets a null context.
tTJSVariant& tTJSVariant::operator=(iTJSDispatch2* object) noexcept { return *this = tTJSVariant(object, nullptr); }

tTJSVariant& tTJSVariant::operator=(tTJSVariantOctet* octet) noexcept { return *this = tTJSVariant(octet); }

tTVInteger tTJSVariant::convertToInteger() const {
  switch (type_) {
    case tvtVoid: return 0;
    case tvtInteger: return storage_.integer;
    // Reals go through realToInteger; strings are parsed, and a string that parses as a real is
    // converted the same way.
    case tvtReal: return host::realToInteger(storage_.real);
    case tvtString: {
      host::ParsedNumber number = host::parseNumber(storage_.string ? storage_.string->view() : u"");
      return number.isReal ? host::realToInteger(number.real) : number.integer;
    }
    // Objects and octets have no integer form and throw.
    default: throwConversion(type_, u"Integer");
  }
}

tTVReal tTJSVariant::AsReal() const {
  switch (type_) {
    case tvtVoid: return 0;
    case tvtInteger: return static_cast<tTVReal>(storage_.integer);
    case tvtReal: return storage_.real;
    case tvtString: {
      host::ParsedNumber number = host::parseNumber(storage_.string ? storage_.string->view() : u"");
      return number.isReal ? number.real : static_cast<tTVReal>(number.integer);
    }
    default: throwConversion(type_, u"Real");
  }
}

// Unlike AsInteger and AsReal, this keeps integer apart from real, which operator+ relies on to
// choose integer or real addition.
tTJSVariant tTJSVariant::AsNumber() const {
  switch (type_) {
    case tvtVoid: return tTJSVariant(tTVInteger{0});
    case tvtInteger:
    case tvtReal: return *this;
    case tvtString: {
      host::ParsedNumber number = host::parseNumber(storage_.string ? storage_.string->view() : u"");
      return number.isReal ? tTJSVariant(number.real) : tTJSVariant(number.integer);
    }
    default: throwConversion(type_, u"Number");
  }
}

tTJSString tTJSVariant::AsString() const {
  switch (type_) {
    case tvtVoid: return tTJSString();
    case tvtObject: return objectText(storage_.object);
    case tvtString: return tTJSString(storage_.string);
    // An octet shows as its list text between "<% " and " %>".
    case tvtOctet: return tTJSString(u"<% ") + TJSOctetToListString(storage_.octet) + tTJSString(u" %>");
    case tvtInteger: return tTJSString(host::integerToText(storage_.integer));
    case tvtReal: return tTJSString(host::realToText(storage_.real));
  }
  return tTJSString();
}

bool tTJSVariant::convertToBool() const {
  switch (type_) {
    case tvtVoid: return false;
    // Only the object pointer counts; the context does not.
    case tvtObject: return storage_.object.Object != nullptr;
    // A string's truth is its numeric value, so "0" is false.
    case tvtString: return AsInteger() != 0;
    case tvtOctet: return storage_.octet != nullptr;
    case tvtInteger: return storage_.integer != 0;
    case tvtReal: return storage_.real != 0;
  }
  return false;
}

void tTJSVariant::throwNotObject() const { throwConversion(type_, u"Object"); }

tTJSVariantClosure& tTJSVariant::AsObjectClosure() {
  if (type_ != tvtObject) throwConversion(type_, u"Object");
  // The caller gets new references on both pointers and owns them.
  if (storage_.object.Object) storage_.object.Object->AddRef();
  if (storage_.object.ObjThis) storage_.object.ObjThis->AddRef();
  return storage_.object;
}

tTJSVariantString* tTJSVariant::AsStringNoAddRef() const {
  // Void reads as the empty string, a null block; other non-string types throw.
  if (type_ == tvtVoid) return nullptr;
  if (type_ != tvtString) throwConversion(type_, u"String");
  return storage_.string;
}

tTJSVariantOctet* tTJSVariant::AsOctetNoAddRef() const {
  if (type_ != tvtOctet) throwConversion(type_, u"Octet");
  return storage_.octet;
}

bool tTJSVariant::DiscernCompare(const tTJSVariant& other) const {
  // Different types never match, so 1 and 1.0 are not equal here.
  if (type_ != other.type_) return false;
  switch (type_) {
    case tvtVoid: return true;
    // Objects match by object pointer alone; the context is ignored.
    case tvtObject: return storage_.object.Object == other.storage_.object.Object;
    case tvtString: return AsString() == other.AsString();
    case tvtOctet: return sameBytes(storage_.octet, other.storage_.octet);
    case tvtInteger: return storage_.integer == other.storage_.integer;
    // A NaN real never equals itself.
    case tvtReal: return storage_.real == other.storage_.real;
  }
  return false;
}

bool tTJSVariant::NormalCompare(const tTJSVariant& other) const {
  if (type_ == other.type_) return DiscernCompare(other);
  // void equals the "empty" value of every type: null, "", an empty octet, 0.
  if (type_ == tvtVoid || other.type_ == tvtVoid) {
    const tTJSVariant& value = type_ == tvtVoid ? other : *this;
    switch (value.type_) {
      case tvtObject: return value.storage_.object.Object == nullptr;
      case tvtString: return value.storage_.string == nullptr;
      case tvtOctet: return value.storage_.octet == nullptr || value.storage_.octet->GetLength() == 0;
      case tvtInteger: return value.storage_.integer == 0;
      case tvtReal: return value.storage_.real == 0;
      default: return true;
    }
  }
  // Objects and octets equal nothing of another type except void, handled above.
  if (type_ == tvtObject || other.type_ == tvtObject || type_ == tvtOctet || other.type_ == tvtOctet) return false;
  // A string against a number compares texts: "1" equals 1, but "1.0" does not, since 1 is written
  // as "1".
  if (type_ == tvtString || other.type_ == tvtString) return AsString() == other.AsString();
  return AsReal() == other.AsReal();  // integer against real
}

tTJSVariant tTJSVariant::operator+(const tTJSVariant& rhs) const {
  // A string on either side concatenates, so "a" + 1 gives "a1".
  if (type_ == tvtString || rhs.type_ == tvtString) return tTJSVariant(AsString() + rhs.AsString());
  if (type_ == tvtOctet && rhs.type_ == tvtOctet) {
    const tTJSVariantOctet* a = storage_.octet;
    const tTJSVariantOctet* b = rhs.storage_.octet;
    // Null octets count as empty.
    tTJSVariantOctet* joined = tTJSVariantOctet::create(a ? a->GetData() : nullptr, a ? a->GetLength() : 0,
                                                        b ? b->GetData() : nullptr, b ? b->GetLength() : 0);
    tTJSVariant result(joined);
    // The result took its own reference, so the one from create is dropped.
    joined->Release();
    return result;
  }
  // Void becomes 0, so void + 2 is 2; an object, or an octet beside a non-octet, throws here.
  tTJSVariant a = AsNumber();
  tTJSVariant b = rhs.AsNumber();
  if (a.type_ == tvtInteger && b.type_ == tvtInteger)
    return tTJSVariant(wrappingAdd(a.storage_.integer, b.storage_.integer));
  // Any real operand makes the sum real.
  return tTJSVariant(a.AsReal() + b.AsReal());
}

// Array storage of variants comes from the global allocator, not the small block pool.
void* tTJSVariant::operator new[](std::size_t bytes) { return ::operator new[](bytes); }

void tTJSVariant::operator delete[](void* storage) noexcept { ::operator delete[](storage); }

namespace host {

// Names used in conversion error texts.
const tjs_char* typeName(tTJSVariantType type) {
  switch (type) {
    case tvtVoid: return u"void";
    case tvtObject: return u"Object";
    case tvtString: return u"String";
    case tvtOctet: return u"Octet";
    case tvtInteger: return u"Integer";
    case tvtReal: return u"Real";
  }
  // An unlisted type reads as "void".
  return u"void";
}

}  // namespace host
