// Immutable, reference-counted byte strings (octets) and their list text.
#pragma once

#include <span>
#include <vector>

#include "host/runtime/tjs_string.h"

class tTJSVariantOctet {
 public:
  // New octets hold one reference for the caller; the bytes are copied.
  static tTJSVariantOctet* create(const tjs_uint8* data, tjs_uint length);
  static tTJSVariantOctet* create(const tjs_uint8* first, tjs_uint firstLength, const tjs_uint8* second,
                                  tjs_uint secondLength);

  void AddRef() { ++references_; }
  void Release();

  // Never null, also for an empty octet.
  const tjs_uint8* GetData() const { return bytes_.empty() ? &kNoBytes : bytes_.data(); }
  tjs_uint GetLength() const { return static_cast<tjs_uint>(bytes_.size()); }
  std::span<const tjs_uint8> bytes() const { return bytes_; }

 private:
  explicit tTJSVariantOctet(std::vector<tjs_uint8> bytes);
  ~tTJSVariantOctet();

  static constexpr tjs_uint8 kNoBytes = 0;
  std::vector<tjs_uint8> bytes_;
  tjs_uint references_ = 1;
};

// Two lower-case hex digits per byte, one space between, 16 bytes a line, lines joined by "\n".
// A null or empty octet gives "".
tTJSString TJSOctetToListString(const tTJSVariantOctet* octet);
