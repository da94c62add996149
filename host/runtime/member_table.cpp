// Insertion-ordered member storage: entries by slot, and an open-addressing index of slots by name.
#include "host/runtime/member_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <utility>

#include "host/runtime/linear_probing.h"

namespace host {
namespace {

constexpr std::size_t kFirstBuckets = 8;

MemberTable::Entry* newEntry(MemberTable::Entry&& entry) {
  return new (allocateSmallBlock(sizeof(MemberTable::Entry))) MemberTable::Entry(std::move(entry));
}

void deleteEntry(MemberTable::Entry* entry) {
  entry->~Entry();
  freeSmallBlock(entry, sizeof(MemberTable::Entry));
}

// An entry's name: its interned block, or null for the empty name.
const tTJSVariantString* nameBlock(const MemberTable::Entry& entry) { return entry.name.AsVariantStringNoAddRef(); }

bool sameText(const tTJSVariantString* name, std::u16string_view text) {
  if (!name) return text.empty();
  return static_cast<std::size_t>(name->GetLength()) == text.size() &&
         std::memcmp(name->c_str(), text.data(), text.size() * sizeof(char16_t)) == 0;
}

std::uint32_t nameHash(const MemberTable::Entry& entry) {
  const tTJSVariantString* block = nameBlock(entry);
  return block ? block->hashed().hash : hashedName(std::u16string_view()).hash;
}

}  // namespace

const MemberTable::Bucket* MemberTable::lookup(std::u16string_view name, std::uint32_t hash) const {
  if (!(summary_ & summaryBit(hash))) return nullptr;
  for (std::size_t i = home(hash);; i = (i + 1) & (buckets_.size() - 1)) {
    const Bucket& bucket = buckets_[i];
    if (bucket.hash == 0) return nullptr;
    if (bucket.hash == hash && sameText(bucket.name, name)) return &bucket;
  }
}

void MemberTable::insertIntoIndex(const Entry& entry, std::uint32_t hash) {
  if (size_ * 2 > buckets_.size()) {
    // Grow, and place the existing entries anew (the new one is already counted in size_).
    auto old = std::exchange(buckets_, decltype(buckets_)(std::max(kFirstBuckets, buckets_.size() * 2)));
    for (const Bucket& bucket : old) {
      if (bucket.hash == 0) continue;
      std::size_t i = home(bucket.hash);
      while (buckets_[i].hash != 0) i = (i + 1) & (buckets_.size() - 1);
      buckets_[i] = bucket;
    }
  }
  std::size_t i = home(hash);
  while (buckets_[i].hash != 0) i = (i + 1) & (buckets_.size() - 1);
  buckets_[i] = Bucket{nameBlock(entry), entry.slot, hash};
  summary_ |= summaryBit(hash);
}

void MemberTable::eraseFromIndex(const Bucket* bucket) {
  eraseByBackwardShift(
      std::span<Bucket>(buckets_), static_cast<std::size_t>(bucket - buckets_.data()),
      [](const Bucket& b) { return b.hash == 0; }, [this](const Bucket& b) { return home(b.hash); });
}

void MemberTable::rebuildIndex() {
  std::fill(buckets_.begin(), buckets_.end(), Bucket{});
  summary_ = 0;
  for (const Entry* entry : slots_) {
    const std::uint32_t hash = nameHash(*entry);
    std::size_t i = home(hash);
    while (buckets_[i].hash != 0) i = (i + 1) & (buckets_.size() - 1);
    buckets_[i] = Bucket{nameBlock(*entry), entry->slot, hash};
    summary_ |= summaryBit(hash);
  }
}

const MemberTable::Entry* MemberTable::find(const HashedName& name, tjs_uint32* hint) const {
  if (hint) {
    const std::size_t slot = *hint - std::size_t{1};  // a zero hint wraps past every slot
    if (slot < slots_.size() && slots_[slot] && slots_[slot]->name.view() == name.text) return slots_[slot];
  }
  const Bucket* found = lookup(name.text, name.hash);
  if (!found) return nullptr;
  if (hint) *hint = found->slot + 1;
  return slots_[found->slot];
}

MemberTable::Entry* MemberTable::find(const HashedName& name, tjs_uint32* hint) {
  return const_cast<Entry*>(std::as_const(*this).find(name, hint));
}

const MemberTable::Entry* MemberTable::find(std::u16string_view name, tjs_uint32* hint) const {
  return find(hashedName(name), hint);
}

MemberTable::Entry* MemberTable::find(std::u16string_view name, tjs_uint32* hint) {
  return const_cast<Entry*>(std::as_const(*this).find(name, hint));
}

MemberTable::Entry* MemberTable::findByText(const tjs_char* name, tjs_uint32* hint) {
  return find(hashedName(name), hint);
}

MemberTable::Entry& MemberTable::ensure(std::u16string_view name, tjs_uint32* hint) {
  return ensure(hashedName(name), hint);
}

MemberTable::Entry& MemberTable::ensure(const HashedName& name, tjs_uint32* hint) {
  if (Entry* existing = find(name, hint)) return *existing;
  return append(name, hint);
}

MemberTable::Entry& MemberTable::append(const HashedName& name, tjs_uint32* hint) {
  // Most tables stay small (dictionaries of a few keys, instances of a few members): one
  // allocation each instead of growing through every small size.
  if (slots_.empty()) slots_.reserve(8);
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  Entry* entry = newEntry(Entry{tTJSString::interned(name), 0, tTJSVariant(), slot});
  slots_.push_back(entry);
  ++size_;
  insertIntoIndex(*entry, name.hash);
  if (hint) *hint = slot + 1;
  return *entry;
}

void MemberTable::forgetSlot(std::uint32_t slot) {
  slots_[slot] = nullptr;
  // Renumber when holes outweigh entries; stale hints then just miss once.
  if (++holes_ <= 16 || holes_ <= size_) return;
  std::erase(slots_, nullptr);
  holes_ = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i]->slot = static_cast<std::uint32_t>(i);
  rebuildIndex();
}

void MemberTable::set(std::u16string_view name, const tTJSVariant& value, tjs_uint32 flags) {
  set(hashedName(name), value, flags);
}

void MemberTable::set(const HashedName& name, const tTJSVariant& value, tjs_uint32 flags) {
  Entry& entry = ensure(name);
  entry.flags = flags;
  entry.value = value;  // last: releasing the old value may remove the entry
}

void MemberTable::add(const HashedName& name, const tTJSVariant& value, tjs_uint32 flags) {
  Entry& entry = append(name, nullptr);
  entry.flags = flags;
  entry.value = value;
}

bool MemberTable::remove(std::u16string_view name) {
  const Bucket* found = lookup(name, hashedName(name).hash);
  if (!found) return false;
  const std::uint32_t slot = found->slot;
  Entry* entry = slots_[slot];
  eraseFromIndex(found);
  --size_;
  forgetSlot(slot);
  // Released only once the table no longer lists it: releasing the value may run code that uses
  // this table.
  deleteEntry(entry);
  return true;
}

void MemberTable::clear() {
  // Values are released only after the table is empty, for the same reason as in remove.
  auto doomed = std::exchange(slots_, {});
  buckets_.clear();
  summary_ = 0;
  size_ = 0;
  holes_ = 0;
  for (Entry* entry : doomed)
    if (entry) deleteEntry(entry);
}

std::vector<MemberTable::Entry> MemberTable::snapshot() const {
  std::vector<Entry> copies;
  copies.reserve(size_);
  forEach([&](const Entry& entry) { copies.push_back(entry); });
  return copies;
}

}  // namespace host
