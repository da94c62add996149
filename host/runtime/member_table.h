// Named members of an object, kept in insertion order, with their flags.
//
// Lookups may bring a hint cell (the dispatch interface's `hint`, one per access site in a
// script): it remembers the slot the name was last found in, and the next lookup tries that
// slot first, checking the name, before it hashes. A cell shared between tables only costs the
// check. Entry names are interned, so the check is mostly a pointer comparison.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/name_hash.h"
#include "host/runtime/variant.h"

namespace host {

class MemberTable {
 public:
  struct Entry {
    tTJSString name;
    tjs_uint32 flags = 0;
    tTJSVariant value;
    std::uint32_t slot = 0;  // its place in slots_
  };

  // `hint` may be null; otherwise it is read and updated.
  Entry* find(std::u16string_view name, tjs_uint32* hint = nullptr);
  const Entry* find(std::u16string_view name, tjs_uint32* hint = nullptr) const;
  // The same; an interned name (tTJSString::interned) is recognised in its hinted slot by its
  // pointer alone.
  // The hinted slot is tried inline: most lookups by a script's access sites end there.
  Entry* find(const tjs_char* name, tjs_uint32* hint) {
    if (Entry* entry = hinted(name, hint)) return entry;
    return findByText(name, hint);
  }
  const Entry* find(const tjs_char* name, tjs_uint32* hint) const {
    return const_cast<MemberTable*>(this)->find(name, hint);
  }
  // The entry in the hinted slot if its name is `name` itself (the same pointer), else null.
  Entry* hinted(const tjs_char* name, const tjs_uint32* hint) {
    if (!hint) return nullptr;
    const std::size_t slot = *hint - std::size_t{1};  // a zero hint wraps past every slot
    return slot < slots_.size() && slots_[slot] && slots_[slot]->name.c_str() == name ? slots_[slot] : nullptr;
  }
  // By a name hashed once for several tables (hashedName).
  Entry* find(const HashedName& name, tjs_uint32* hint = nullptr);
  const Entry* find(const HashedName& name, tjs_uint32* hint = nullptr) const;
  // Existing entry or a new void one at the end.
  Entry& ensure(std::u16string_view name, tjs_uint32* hint = nullptr);
  Entry& ensure(const HashedName& name, tjs_uint32* hint = nullptr);
  void set(std::u16string_view name, const tTJSVariant& value, tjs_uint32 flags = 0);
  void set(const HashedName& name, const tTJSVariant& value, tjs_uint32 flags = 0);
  bool remove(std::u16string_view name);
  void clear();
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // A copy of the entries, safe to walk while callbacks change the table.
  std::vector<Entry> snapshot() const;
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Entry& entry : entries_) visit(entry);
  }

 private:
  // The name index: open addressing with linear probing over a power-of-two array kept at most
  // half full. Each bucket keeps its name's hash, so a probe compares text only on a hash match,
  // and a lookup by a terminated name hashes and measures it in one pass.
  struct Bucket {
    std::list<Entry>::iterator position;
    const tjs_char* text = nullptr;  // the entry's name, so that a probe reads it directly
    std::uint32_t length = 0;
    std::uint32_t hash = 0;  // 0: empty (no name hashes to 0)
    bool holds(std::u16string_view name, std::uint32_t nameHash) const {
      return hash == nameHash && length == name.size() &&
             std::char_traits<char16_t>::compare(text, name.data(), length) == 0;
    }
  };
  // The bucket holding `name`, or null.
  const Bucket* lookup(std::u16string_view name, std::uint32_t hash) const;
  Entry* findByText(const tjs_char* name, tjs_uint32* hint);
  void insertIntoIndex(std::list<Entry>::iterator position, std::uint32_t hash);
  void eraseFromIndex(const Bucket* bucket);
  std::size_t home(std::uint32_t hash) const { return hash & (buckets_.size() - 1); }
  void forgetSlot(std::uint32_t slot);

  std::list<Entry> entries_;
  std::vector<Bucket> buckets_;
  // Entries by slot (a hint holds slot + 1); removed ones leave a null until the next renumbering.
  std::vector<Entry*> slots_;
  std::size_t holes_ = 0;
};

}  // namespace host
