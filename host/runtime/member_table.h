// Named members of an object, kept in insertion order, with their flags.
//
// Lookups may bring a hint cell (the dispatch interface's `hint`, one per access site in a
// script): it remembers the slot the name was last found in, and the next lookup tries that
// slot first, checking the name, before it hashes. A cell shared between tables only costs the
// check. Entry names are interned, so the check is mostly a pointer comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/name_hash.h"
#include "host/runtime/small_block_pool.h"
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

  MemberTable() = default;
  MemberTable(const MemberTable&) = delete;
  MemberTable& operator=(const MemberTable&) = delete;
  ~MemberTable() { clear(); }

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
  Entry* hinted(const tjs_char* name, const tjs_uint32* hint) const {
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
  // `set` for a name known to be missing: the caller has just looked.
  void add(const HashedName& name, const tTJSVariant& value, tjs_uint32 flags = 0);
  bool remove(std::u16string_view name);
  void clear();
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // A copy of the entries in insertion order, safe to walk while callbacks change the table.
  std::vector<Entry> snapshot() const;
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Entry* entry : slots_)
      if (entry) visit(*entry);
  }

 private:
  // The name index: open addressing with linear probing over a power-of-two array kept at most
  // half full. A bucket is the entry's slot, its name's text block and hash, so a probe compares
  // text only on a hash match, reading it straight from the bucket; a lookup by a terminated name
  // hashes and measures it in one pass.
  struct Bucket {
    const tTJSVariantString* name = nullptr;  // null for the empty name as well
    std::uint32_t slot = 0;
    std::uint32_t hash = 0;  // 0: empty (no name hashes to 0)
  };
  // The bucket holding `name`, or null.
  const Bucket* lookup(std::u16string_view name, std::uint32_t hash) const;
  Entry* findByText(const tjs_char* name, tjs_uint32* hint);
  // A new void entry at the end; `name` must be missing.
  Entry& append(const HashedName& name, tjs_uint32* hint);
  void insertIntoIndex(const Entry& entry, std::uint32_t hash);
  void eraseFromIndex(const Bucket* bucket);
  void rebuildIndex();
  std::size_t home(std::uint32_t hash) const { return hash & (buckets_.size() - 1); }
  // One of 64 bits for a hash, from the bits that pick no bucket in tables of up to 2^26 buckets.
  static std::uint64_t summaryBit(std::uint32_t hash) { return std::uint64_t{1} << (hash >> 26); }
  void forgetSlot(std::uint32_t slot);

  // The entries by slot, in insertion order, owned by the table: each comes from the small-block
  // lists (entries never move, and a table often frees all of them at once). Removed ones leave
  // a null until the next renumbering; a hint holds slot + 1.
  std::vector<Entry*, SmallBlockAllocator<Entry*>> slots_;
  std::vector<Bucket, SmallBlockAllocator<Bucket>> buckets_;
  // The summary bits of every name in the index (and of some removed since): most lookups of a
  // missing name end here, without a probe. Misses are common: every new member is looked up
  // in its object and up its class chain first.
  std::uint64_t summary_ = 0;
  std::size_t size_ = 0;
  std::size_t holes_ = 0;
};

}  // namespace host
