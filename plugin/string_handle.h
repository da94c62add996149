// The plug-in's handle on a host string: opaque storage, every operation done by the host.
#pragma once

#include <string_view>

#include "abi/tjs_types.h"

class tTJSString {
 public:
  tTJSString();
  // Implicit so that literals (u"...") pass wherever a host string is wanted. Null gives "".
  tTJSString(const tjs_char* text);  // NOLINT(google-explicit-constructor)
  explicit tTJSString(std::u16string_view text);
  explicit tTJSString(tjs_int value);             // decimal text
  explicit tTJSString(const tTJSVariant& value);  // the host's string conversion of any value
  tTJSString(const tTJSString& other);
  tTJSString& operator=(const tTJSString& other);
  ~tTJSString();

  const tjs_char* c_str() const;  // never null
  tjs_int GetLen() const;
  std::u16string_view view() const { return {c_str(), static_cast<std::size_t>(GetLen())}; }

  tTJSString& operator+=(const tTJSString& tail);
  friend tTJSString operator+(const tTJSString& head, const tTJSString& tail);
  friend bool operator==(const tTJSString& a, const tTJSString& b) { return a.view() == b.view(); }

  // Room for `length` units and a terminator; call FixLen after writing.
  tjs_char* AllocBuffer(tjs_uint length);
  void FixLen();

  // Bytes of the host's narrow (code page) form, -1 when there is none.
  tjs_int GetNarrowStrLen() const;
  // Writes at most `max` narrow characters and a terminator to `dest`.
  void ToNarrowStr(tjs_nchar* dest, tjs_int max) const;

 private:
  // Read and written only by the host, through this object's address.
  [[maybe_unused]] alignas(vornex_abi::kStringAlign) unsigned char storage_[vornex_abi::kStringSize];
};

static_assert(sizeof(tTJSString) == vornex_abi::kStringSize);
