// UTF-16 host strings: the shared immutable text block and the one-pointer handle ttstr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "abi/tjs_types.h"
#include "host/runtime/name_hash.h"

// Reference-counted text block. Shared by every handle holding it; never changed once shared.
// The text follows the header in the same allocation, so a string costs one allocation.
class tTJSVariantString {
 public:
  // A new block holding one reference for the caller.
  static tTJSVariantString* create(std::u16string_view text);

  void AddRef() { ++references_; }
  void Release();

  const tjs_char* c_str() const { return text(); }
  operator const tjs_char*() const { return text(); }
  tjs_int GetLength() const { return static_cast<tjs_int>(length_); }
  std::u16string_view view() const { return {text(), length_}; }
  tjs_uint referenceCount() const { return references_; }
  // The text with its member-name hash, worked out on first use and kept: a string used as a
  // key again and again (a dictionary key in a loop) is hashed once.
  host::HashedName hashed() const {
    if (hash_ == 0) hash_ = host::hashedName(view()).hash;
    return {view(), hash_};
  }

 private:
  friend class tTJSString;
  // A block of room for `length` units (left unwritten) plus the terminator.
  static tTJSVariantString* allocate(std::size_t length);
  static std::size_t bytesFor(std::size_t length);
  explicit tTJSVariantString(std::size_t length);
  ~tTJSVariantString();
  tjs_char* text() { return reinterpret_cast<tjs_char*>(this + 1); }
  const tjs_char* text() const { return reinterpret_cast<const tjs_char*>(this + 1); }

  std::uint32_t length_;  // 32 bits, so that the header stays 16 bytes with the hash
  tjs_uint references_ = 1;
  mutable std::uint32_t hash_ = 0;  // 0: not worked out yet (no text hashes to 0)
  bool interned_ = false;           // listed in the table of interned names while alive
};

// Handle to a text block; null means the empty string, so empty strings allocate nothing.
class tTJSString {
 public:
  tTJSString() noexcept = default;
  tTJSString(const tTJSString& other) noexcept;
  tTJSString(tTJSString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  tTJSString(const tjs_char* text);  // null gives the empty string
  tTJSString(std::u16string_view text);
  tTJSString(const tjs_char* text, std::size_t length) : tTJSString(std::u16string_view(text, length)) {}
  explicit tTJSString(tjs_int value);                      // decimal text
  explicit tTJSString(const tTJSVariant& value);           // the value's text conversion
  explicit tTJSString(tTJSVariantString* block) noexcept;  // shares the block (adds a reference)
  ~tTJSString();

  tTJSString& operator=(const tTJSString& other) noexcept;
  tTJSString& operator=(tTJSString&& other) noexcept;

  static tTJSString fromUtf8(std::string_view utf8);
  // The one block holding `text` among interned names, as long as any handle keeps it: member
  // names made this way by the parser and by member tables are the same pointer.
  static tTJSString interned(std::u16string_view text);
  static tTJSString interned(const host::HashedName& name);
  std::string toUtf8() const;

  const tjs_char* c_str() const { return block_ ? block_->c_str() : u""; }
  tjs_int GetLen() const { return block_ ? block_->GetLength() : 0; }
  tjs_int length() const { return GetLen(); }
  bool IsEmpty() const { return GetLen() == 0; }
  std::u16string_view view() const { return block_ ? block_->view() : std::u16string_view(); }
  tjs_char operator[](tjs_int index) const { return c_str()[index]; }

  // The text block (null for the empty string), without a new reference.
  tTJSVariantString* AsVariantStringNoAddRef() const { return block_; }

  // Gives an unshared buffer of `length` units plus terminator to write into; FixLen then
  // takes the length from the first terminator.
  tjs_char* AllocBuffer(tjs_uint length);
  void FixLen();

  // Bytes of the text in the host's narrow code page (no terminator); -1 when it has none.
  tjs_int GetNarrowStrLen() const;
  // Writes at most `max` narrow bytes, then a terminator (dest must hold max + 1 bytes).
  void ToNarrowStr(tjs_nchar* dest, tjs_int max) const;

  tTJSString& operator+=(const tTJSString& tail);
  tTJSString operator+(const tTJSString& tail) const;

  friend bool operator==(const tTJSString& a, const tTJSString& b) { return a.view() == b.view(); }
  friend auto operator<=>(const tTJSString& a, const tTJSString& b) { return a.view() <=> b.view(); }

 private:
  tTJSVariantString* block_ = nullptr;
};

tTJSString operator+(const tjs_char* head, const tTJSString& tail);

static_assert(sizeof(tTJSString) == vornex_abi::kStringSize && alignof(tTJSString) == vornex_abi::kStringAlign);

template <>
struct std::hash<tTJSString> {
  std::size_t operator()(const tTJSString& text) const noexcept {
    return std::hash<std::u16string_view>()(text.view());
  }
};

namespace host {
// UTF-16 → UTF-8 for output; lone surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// The same conversion into `out`, which must hold kMaxUtf8BytesPerUnit bytes per unit of
// `text`; returns the end of what was written.
inline constexpr std::size_t kMaxUtf8BytesPerUnit = 3;  // a surrogate pair takes 4 for 2 units
char* encodeUtf8(std::u16string_view text, char* out);
std::u16string fromUtf8(std::string_view utf8);
}  // namespace host
