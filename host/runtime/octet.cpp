// Octet storage and the octet list text.
#include "host/runtime/octet.h"

#include "host/runtime/live_counts.h"

// Every octet adds one to the live octet count and its destructor takes one away, so the count
// tracks octets not yet deleted.
tTJSVariantOctet::tTJSVariantOctet(std::vector<tjs_uint8> bytes) : bytes_(std::move(bytes)) {
  ++host::liveCounts().octets;
}

tTJSVariantOctet::~tTJSVariantOctet() { --host::liveCounts().octets; }

tTJSVariantOctet* tTJSVariantOctet::create(const tjs_uint8* data, tjs_uint length) {
  return create(data, length, nullptr, 0);
}

// A null part is skipped and its length then ignores its bytes; the lengths are added as size_t so
// two large tjs_uint lengths cannot wrap.
tTJSVariantOctet* tTJSVariantOctet::create(const tjs_uint8* first, tjs_uint firstLength, const tjs_uint8* second,
                                           tjs_uint secondLength) {
  std::vector<tjs_uint8> bytes;
  bytes.reserve(std::size_t{firstLength} + secondLength);
  if (first) bytes.insert(bytes.end(), first, first + firstLength);
  if (second) bytes.insert(bytes.end(), second, second + secondLength);
  return new tTJSVariantOctet(std::move(bytes));
}

// The reference given by create counts, so one Release by the creator alone deletes the octet.
void tTJSVariantOctet::Release() {
  if (--references_ == 0) delete this;
}

tTJSString TJSOctetToListString(const tTJSVariantOctet* octet) {
  if (!octet) return tTJSString();
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string text;
  std::span<const tjs_uint8> bytes = octet->bytes();
  text.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A separator goes before every byte but the first, a newline before bytes 16, 32, and so on;
    // 17 bytes give a full line of 16 and a second line with one.
    if (i > 0) text += (i % 16 == 0) ? u'\n' : u' ';
    // High nibble first, e.g. 0x3A gives "3a".
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xF];
  }
  return tTJSString(text);
}
