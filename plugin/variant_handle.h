// The plug-in's handle on a host variant: opaque storage, every operation done by the host.
#pragma once

#include <cstddef>

#include "abi/dispatch.h"
#include "plugin/string_handle.h"

class tTJSVariant {
 public:
  tTJSVariant();  // void
  tTJSVariant(const tTJSVariant& other);
  explicit tTJSVariant(const tTJSString& text);
  explicit tTJSVariant(const tjs_char* text);
  explicit tTJSVariant(tTVInteger value);
  explicit tTJSVariant(tjs_int32 value) : tTJSVariant(static_cast<tTVInteger>(value)) {}
  explicit tTJSVariant(tjs_real value);
  // Holds `object` (and its `this`, or null) with references of its own.
  explicit tTJSVariant(iTJSDispatch2* object, iTJSDispatch2* context = nullptr);
  // Holds the octet with a reference of its own.
  explicit tTJSVariant(tTJSVariantOctet* octet);
  ~tTJSVariant();

  tTJSVariant& operator=(const tTJSVariant& other);
  tTJSVariant& operator=(const tTJSString& text);
  tTJSVariant& operator=(const tjs_char* text);
  tTJSVariant& operator=(const tjs_nchar* narrowText);
  tTJSVariant& operator=(tTVInteger value);
  tTJSVariant& operator=(tjs_int32 value);
  tTJSVariant& operator=(tjs_real value);
  tTJSVariant& operator=(tTJSVariantOctet* octet);
  tTJSVariant& operator=(iTJSDispatch2* object);  // null context

  tTJSVariantType Type() const;
  void Clear();
  void CopyRef(const tTJSVariant& other);

  // The host's conversions, with its rules for every type.
  explicit operator tTVInteger() const;
  explicit operator tjs_int() const;
  explicit operator tTVReal() const;
  explicit operator bool() const;
  tTVReal AsReal() const;

  // Raise a host error when the variant holds another type; no reference is added.
  iTJSDispatch2* AsObjectNoAddRef() const;
  tTJSVariantClosure& AsObjectClosureNoAddRef() const;
  tTJSVariantOctet* AsOctetNoAddRef() const;

  bool DiscernCompare(const tTJSVariant& other) const;  // type and value
  bool NormalCompare(const tTJSVariant& other) const;   // the script's ==

  // Arrays of variants live in the host's variant allocator.
  static void* operator new[](std::size_t bytes);
  static void operator delete[](void* storage);

 private:
  // Read and written only by the host, through this object's address.
  [[maybe_unused]] alignas(vornex_abi::kVariantAlign) unsigned char storage_[vornex_abi::kVariantSize];
};

static_assert(sizeof(tTJSVariant) == vornex_abi::kVariantSize);
