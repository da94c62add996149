// Text blocks, string handles and UTF-8 conversion.
#include "host/runtime/tjs_string.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "host/runtime/linear_probing.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/narrow_text.h"
#include "host/runtime/number_text.h"
#include "host/runtime/small_block_pool.h"
#include "host/runtime/variant.h"

// The constructor writes only the terminator at text()[length], inside the room bytesFor reserved;
// the units before it are left for the caller to fill.
tTJSVariantString::tTJSVariantString(std::size_t length) : length_(static_cast<std::uint32_t>(length)) {
  text()[length] = u'\0';
  ++host::liveCounts().strings;
}

tTJSVariantString::~tTJSVariantString() { --host::liveCounts().strings; }

// The header plus length units and one terminator; a 5-unit string needs the header plus 12 bytes.
std::size_t tTJSVariantString::bytesFor(std::size_t length) {
  return sizeof(tTJSVariantString) + (length + 1) * sizeof(tjs_char);
}

tTJSVariantString* tTJSVariantString::allocate(std::size_t length) {
  // length_ is 32 bits and one more unit is needed for the terminator, so longer requests fail
  // with bad_alloc before anything is allocated.
  if (length > UINT32_MAX - 1) throw std::bad_alloc();
  // Release frees with the same bytesFor(length_), so the pool sees matching sizes at allocation
  // and release.
  return new (host::allocateSmallBlock(bytesFor(length))) tTJSVariantString(length);
}

tTJSVariantString* tTJSVariantString::create(std::u16string_view text) {
  tTJSVariantString* block = allocate(text.size());
  // No terminator is copied; the constructor already wrote it.
  std::copy(text.begin(), text.end(), block->text());
  return block;
}

namespace {

// Interned blocks by their text: open addressing with linear probing, at most half full. The
// table holds no references: a block leaves it when its last handle goes. Never destroyed, since
// blocks may outlive static destruction. Interned blocks carry their hash, which a new member's
// name already has.
class InternTable {
 public:
  tTJSVariantString* find(const host::HashedName& name) const {
    // The empty check comes first because home() masks with size minus one, which is meaningless
    // for an empty vector.
    if (slots_.empty()) return nullptr;
    // Probing stops at the first empty slot, since insertion never leaves a gap in a probe chain
    // and erase closes gaps by backward shift.
    for (std::size_t i = home(name.hash);; i = next(i)) {
      tTJSVariantString* block = slots_[i];
      if (!block) return nullptr;
      // The hash and length are compared before the text, so most mismatches cost no memcmp.
      if (block->hashed().hash == name.hash && block->GetLength() == static_cast<tjs_int>(name.text.size()) &&
          std::memcmp(block->c_str(), name.text.data(), name.text.size() * sizeof(char16_t)) == 0)
        return block;
    }
  }
  void insert(tTJSVariantString* block) {
    // Growing before placing keeps the table at most half full, so probing always finds an empty
    // slot and stays short.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    place(block);
    ++count_;
  }
  void erase(const tTJSVariantString* block) {
    // The block is found by pointer identity, not by text, so only this exact block is removed.
    std::size_t i = home(block->hashed().hash);
    while (slots_[i] != block) {
      if (!slots_[i]) return;  // not listed: nothing to do
      i = next(i);
    }
    // Backward shift moves later entries of the chain into the gap, so no tombstones are needed
    // and find can still stop at empty slots.
    host::eraseByBackwardShift(
        std::span<tTJSVariantString*>(slots_), i, [](const tTJSVariantString* b) { return b == nullptr; },
        [this](const tTJSVariantString* b) { return home(b->hashed().hash); });
    --count_;
  }

 private:
  // The mask works only because grow keeps the size a power of two: 256, 512, 1024 and so on.
  std::size_t home(std::uint32_t hash) const { return hash & (slots_.size() - 1); }
  std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }
  void place(tTJSVariantString* block) {
    std::size_t i = home(block->hashed().hash);
    while (slots_[i]) i = next(i);
    slots_[i] = block;
  }
  void grow() {
    // Every live entry is placed again in the doubled table, because home positions change with
    // the mask.
    std::vector<tTJSVariantString*> old =
        std::exchange(slots_, std::vector<tTJSVariantString*>(std::max<std::size_t>(256, slots_.size() * 2)));
    for (tTJSVariantString* block : old)
      if (block) place(block);
  }

  std::vector<tTJSVariantString*> slots_;
  std::size_t count_ = 0;
};

InternTable& internTable() {
  // Built on first use through a function-local static.
  static auto* table = new InternTable();
  return *table;
}

}  // namespace

void tTJSVariantString::Release() {
  if (--references_ != 0) return;
  // The entry leaves the table before the block is destroyed, because erase reads the block's hash
  // and must not leave a dangling pointer behind.
  if (interned_) internTable().erase(this);
  // The size is taken before the destructor runs, because it is computed from length_, which
  // belongs to the object being destroyed.
  const std::size_t bytes = bytesFor(length_);
  this->~tTJSVariantString();
  host::freeSmallBlock(this, bytes);
}

tTJSString tTJSString::interned(std::u16string_view text) { return interned(host::hashedName(text)); }

tTJSString tTJSString::interned(const host::HashedName& name) {
  // The empty text is never interned; it is the null handle like every empty string.
  if (name.text.empty()) return tTJSString();
  InternTable& table = internTable();
  // A hit shares the existing block, adding one reference; a miss makes a block that keeps the
  // caller's hash, so it is never hashed again.
  if (tTJSVariantString* found = table.find(name)) return tTJSString(found);
  tTJSString handle;
  handle.block_ = tTJSVariantString::create(name.text);
  handle.block_->hash_ = name.hash;
  handle.block_->interned_ = true;
  table.insert(handle.block_);
  return handle;
}

tTJSString::tTJSString(const tTJSString& other) noexcept : block_(other.block_) {
  if (block_) block_->AddRef();
}

tTJSString::tTJSString(const tjs_char* text) : tTJSString(text ? std::u16string_view(text) : std::u16string_view()) {}

tTJSString::tTJSString(std::u16string_view text) {
  if (!text.empty()) block_ = tTJSVariantString::create(text);
}

tTJSString::tTJSString(tjs_int value) : tTJSString(host::integerToText(value)) {}

tTJSString::tTJSString(const tTJSVariant& value) : tTJSString(value.AsString()) {}

tTJSString::tTJSString(tTJSVariantString* block) noexcept : block_(block) {
  if (block_) block_->AddRef();
}

tTJSString::~tTJSString() {
  if (block_) block_->Release();
}

tTJSString& tTJSString::operator=(const tTJSString& other) noexcept {
  // Adding the new reference before dropping the old one keeps self-assignment from freeing the
  // block it is about to keep.
  if (other.block_) other.block_->AddRef();
  if (block_) block_->Release();
  block_ = other.block_;
  return *this;
}

tTJSString& tTJSString::operator=(tTJSString&& other) noexcept {
  if (this != &other) {
    // The self check matters here: without it, self-move would release the block and then keep the
    // dangling pointer.
    if (block_) block_->Release();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

tTJSString tTJSString::fromUtf8(std::string_view utf8) { return tTJSString(host::fromUtf8(utf8)); }

std::string tTJSString::toUtf8() const { return host::toUtf8(view()); }

tjs_char* tTJSString::AllocBuffer(tjs_uint length) {
  // Always a fresh block: other handles may share the current one.
  tTJSVariantString* fresh = tTJSVariantString::allocate(length);
  // Zero-filling means FixLen finds a terminator at the first unit the caller left unwritten.
  std::fill_n(fresh->text(), length, u'\0');
  if (block_) block_->Release();
  block_ = fresh;
  return fresh->text();
}

// The block keeps its room; the length shrinks to the first terminator written.
void tTJSString::FixLen() {
  if (!block_) return;
  // For a buffer of 10 units holding "abc", the first terminator sits at 3 and the length becomes
  // 3; with no terminator found, the length is kept.
  const std::size_t end = block_->view().find(u'\0');
  if (end != std::u16string_view::npos) block_->length_ = static_cast<std::uint32_t>(end);
  // The text may have changed since the hash was worked out, so it is cleared and worked out again
  // on next use.
  block_->hash_ = 0;
  block_->text()[block_->length_] = u'\0';
  // An empty result drops the block, so an empty string stays a null handle.
  if (block_->length_ == 0) {
    block_->Release();
    block_ = nullptr;
  }
}

tjs_int tTJSString::GetNarrowStrLen() const {
  std::optional<std::string> narrow = host::toNarrow(view());
  // -1 means the text has no form in the narrow code page.
  return narrow ? static_cast<tjs_int>(narrow->size()) : -1;
}

void tTJSString::ToNarrowStr(tjs_nchar* dest, tjs_int max) const {
  // A null buffer or a negative max writes nothing at all.
  if (!dest || max < 0) return;
  std::optional<std::string> narrow = host::toNarrow(view());
  // A failed conversion writes only the terminator; longer text is cut at max bytes.
  std::size_t count = narrow ? std::min(narrow->size(), static_cast<std::size_t>(max)) : 0;
  if (count) narrow->copy(dest, count);
  dest[count] = '\0';
}

tTJSString& tTJSString::operator+=(const tTJSString& tail) {
  if (tail.IsEmpty()) return *this;
  // With an empty left side, the tail's block is shared rather than copied.
  if (IsEmpty()) return *this = tail;
  std::u16string joined(view());
  joined += tail.view();
  // Blocks may be shared and never change once shared, so joining always builds a new block.
  return *this = tTJSString(joined);
}

tTJSString tTJSString::operator+(const tTJSString& tail) const {
  tTJSString joined(*this);
  joined += tail;
  return joined;
}

tTJSString operator+(const tjs_char* head, const tTJSString& tail) { return tTJSString(head) + tail; }

namespace host {

char* encodeUtf8(std::u16string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Log lines are mostly ASCII: four units at a time while all four are.
    while (i + 4 <= text.size()) {
      std::uint64_t units;
      std::memcpy(&units, text.data() + i, sizeof units);
      // 0xFF80 in each 16-bit lane tests for any bit above 0x7F, so a non-zero result means at
      // least one of the four units needs more than one byte; the test is the same in either byte
      // order.
      if (units & 0xFF80FF80FF80FF80u) break;
      // All four read before one store: storing byte by byte made each unit's load wait on the
      // byte stores before it (`out` may alias the text), and stalled when the two addresses
      // matched in their low bits.
      const char ascii[4] = {static_cast<char>(text[i]), static_cast<char>(text[i + 1]), static_cast<char>(text[i + 2]),
                             static_cast<char>(text[i + 3])};
      std::memcpy(out, ascii, sizeof ascii);
      out += 4;
      i += 4;
    }
    // The fast loop can consume the rest of the text; the outer loop then stops without reading
    // past the end.
    if (i == text.size()) break;
    char32_t c = text[i];
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
      continue;
    }
    // A high surrogate followed by a low one is one code point: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A lone surrogate becomes U+FFFD, written as three bytes below.
      c = 0xFFFD;
    }
    // Code points below 0x800 take two bytes, below 0x10000 three, others four; the final
    // continuation byte is written after the branch for all three.
    if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  // Room for the worst case first, then cut to what was written, so the text is encoded in one
  // pass.
  std::string out(kMaxUtf8BytesPerUnit * text.size(), '\0');
  out.resize(static_cast<std::size_t>(encodeUtf8(text, out.data()) - out.data()));
  return out;
}

std::u16string fromUtf8(std::string_view utf8) {
  std::u16string out;
  // Each input byte yields at most one unit (four bytes give a pair, an invalid byte one U+FFFD),
  // so this reserve always suffices.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
    // two, 11110xxx three; a stray continuation byte or 0xF8 and above gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    // A sequence cut short by the end of the input is invalid before any continuation byte is
    // read.
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\uFFFD';
      // Only the lead byte is skipped, so the bytes after it are read again as leads.
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    // 0x1F600 less 0x10000 is 0xF600, giving D83D (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace host
