// Host script values: void, object (object + context), string, octet, integer, real.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "abi/dispatch.h"
#include "host/runtime/octet.h"
#include "host/runtime/tjs_string.h"

class tTJSVariant {
 public:
  tTJSVariant() noexcept { storage_.integer = 0; }
  tTJSVariant(const tTJSVariant& other) noexcept : type_(other.type_) {
    copyStorage(other.storage_);
    if (holdsReference()) addReference();
  }
  tTJSVariant(tTJSVariant&& other) noexcept : type_(other.type_) {
    copyStorage(other.storage_);
    other.type_ = tvtVoid;
  }
  // Objects: the variant takes its own references (to both the object and the context).
  tTJSVariant(iTJSDispatch2* object) noexcept : tTJSVariant(object, nullptr) {}
  tTJSVariant(iTJSDispatch2* object, iTJSDispatch2* context) noexcept;
  tTJSVariant(const tTJSVariantClosure& closure) noexcept : tTJSVariant(closure.Object, closure.ObjThis) {}
  tTJSVariant(const tTJSString& text) noexcept;
  tTJSVariant(const tjs_char* text) : tTJSVariant(tTJSString(text)) {}
  tTJSVariant(tTJSVariantOctet* octet) noexcept;        // takes its own reference; null is an octet without storage
  tTJSVariant(const tjs_uint8* data, tjs_uint length);  // a new octet with a copy of the bytes
  tTJSVariant(tjs_int32 value) noexcept : tTJSVariant(static_cast<tTVInteger>(value)) {}
  tTJSVariant(tTVInteger value) noexcept : type_(tvtInteger) { storage_.integer = value; }
  tTJSVariant(tTVReal value) noexcept : type_(tvtReal) { storage_.real = value; }
  ~tTJSVariant() { Clear(); }

  // Values without references (void, numbers) are copied inline; the rest out of line.
  tTJSVariant& operator=(const tTJSVariant& other) noexcept {
    if (holdsReference() || other.holdsReference()) return assignCounted(other);
    type_ = other.type_;
    copyStorage(other.storage_);
    return *this;
  }
  tTJSVariant& operator=(tTJSVariant&& other) noexcept {
    if (holdsReference()) return assignCounted(std::move(other));
    if (this == &other) return *this;
    type_ = other.type_;
    copyStorage(other.storage_);
    other.type_ = tvtVoid;
    return *this;
  }
  tTJSVariant& operator=(const tTJSString& text) noexcept;
  tTJSVariant& operator=(const tjs_nchar* narrow);         // narrow text in the host's code page
  tTJSVariant& operator=(iTJSDispatch2* object) noexcept;  // null context
  tTJSVariant& operator=(tTJSVariantOctet* octet) noexcept;
  tTJSVariant& operator=(tjs_int32 value) noexcept { return *this = tTJSVariant(value); }
  tTJSVariant& operator=(tTVInteger value) noexcept { return *this = tTJSVariant(value); }
  tTJSVariant& operator=(tTVReal value) noexcept { return *this = tTJSVariant(value); }

  tTJSVariantType Type() const { return type_; }
  bool IsVoid() const { return type_ == tvtVoid; }
  void Clear() noexcept {
    if (holdsReference()) {
      release();
      return;
    }
    type_ = tvtVoid;
    storage_.integer = 0;
  }
  // Plain copy: host values are immutable, so a reference copy is a copy.
  void CopyRef(const tTJSVariant& other) noexcept { *this = other; }

  // Conversions as the script language does them; objects and octets do not convert to numbers
  // (ScriptError).
  tTVInteger AsInteger() const { return type_ == tvtInteger ? storage_.integer : convertToInteger(); }
  tTVReal AsReal() const;
  tTJSString AsString() const;  // void "", integer decimal, real "%.15g"
  // string: its integer value is non-zero
  bool AsBool() const { return type_ == tvtInteger ? storage_.integer != 0 : convertToBool(); }
  // Integer for integer-like text, real for real text; void gives integer 0.
  tTJSVariant AsNumber() const;

  operator tTVInteger() const { return AsInteger(); }
  operator tjs_int() const { return static_cast<tjs_int>(AsInteger()); }
  operator tTVReal() const { return AsReal(); }
  explicit operator bool() const { return AsBool(); }

  // Object access; ScriptError when the value is not an object.
  iTJSDispatch2* AsObjectNoAddRef() const { return AsObjectClosureNoAddRef().Object; }
  iTJSDispatch2* AsObjectThisNoAddRef() const { return AsObjectClosureNoAddRef().ObjThis; }
  const tTJSVariantClosure& AsObjectClosureNoAddRef() const {
    if (type_ != tvtObject) [[unlikely]]
      throwNotObject();
    return storage_.object;
  }
  // The closure with one new reference on each of its objects (the caller releases them).
  tTJSVariantClosure& AsObjectClosure();
  // Null for the empty string (and void); ScriptError for other types.
  tTJSVariantString* AsStringNoAddRef() const;
  // May be null (an octet without storage); ScriptError for other types.
  tTJSVariantOctet* AsOctetNoAddRef() const;

  // Same type and same value; objects by identity.
  bool DiscernCompare(const tTJSVariant& other) const;
  // The script's ==.
  bool NormalCompare(const tTJSVariant& other) const;
  // Concatenation when either side is a string (octets join octets), else numeric addition.
  tTJSVariant operator+(const tTJSVariant& rhs) const;

  // Raw storage for arrays of variants handed out to plug-ins.
  static void* operator new[](std::size_t bytes);
  static void operator delete[](void* storage) noexcept;

 private:
  union Storage {
    tTJSVariantClosure object;
    tTJSVariantString* string;
    tTJSVariantOctet* octet;
    tTVInteger integer;
    tTVReal real;
  };
  // The value for type_ (already set). Only an object's is wider than 8 bytes: copying a number
  // by the whole storage would read more than its constructor just wrote, which defeats the
  // processor's store-to-load forwarding and stalls every copy of a fresh temporary.
  void copyStorage(const Storage& from) noexcept {
    if (type_ == tvtObject) {
      storage_.object = from.object;
    } else {
      std::memcpy(&storage_, &from, sizeof(tTVInteger));
    }
  }
  // Objects, strings and octets hold references; void and numbers do not.
  bool holdsReference() const { return type_ == tvtObject || type_ == tvtString || type_ == tvtOctet; }
  tTVInteger convertToInteger() const;
  bool convertToBool() const;
  [[noreturn]] void throwNotObject() const;
  // Inline: every copy of an object or string value passes here.
  void addReference() noexcept {
    if (type_ == tvtObject) {
      if (storage_.object.Object) storage_.object.Object->AddRef();
      if (storage_.object.ObjThis) storage_.object.ObjThis->AddRef();
    } else if (type_ == tvtString) {
      if (storage_.string) storage_.string->AddRef();
    } else if (type_ == tvtOctet) {
      if (storage_.octet) storage_.octet->AddRef();
    }
  }
  void release() noexcept;
  tTJSVariant& assignCounted(const tTJSVariant& other) noexcept {
    if (this != &other) {
      tTJSVariant copy(other);
      assignCounted(std::move(copy));
    }
    return *this;
  }
  tTJSVariant& assignCounted(tTJSVariant&& other) noexcept {
    if (this != &other) {
      // The old value is released last: its finalizer may free the storage this variant lives in.
      tTJSVariant old;
      old.type_ = type_;
      old.copyStorage(storage_);
      type_ = other.type_;
      copyStorage(other.storage_);
      other.type_ = tvtVoid;
    }
    return *this;
  }

  Storage storage_;
  tTJSVariantType type_ = tvtVoid;
};

static_assert(sizeof(tTJSVariant) == vornex_abi::kVariantSize && alignof(tTJSVariant) == vornex_abi::kVariantAlign);

namespace host {
// "void", "Object", "String", "Octet", "Integer" or "Real", as the script's typeof gives them.
const tjs_char* typeName(tTJSVariantType type);
}  // namespace host
