// Insertion-ordered member storage. The index points at the list entries, which never move.
#include "host/runtime/member_table.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

constexpr std::size_t kFirstBuckets = 8;

}  // namespace

const MemberTable::Bucket* MemberTable::lookup(std::u16string_view name, std::uint32_t hash) const {
  if (buckets_.empty()) return nullptr;
  for (std::size_t i = home(hash);; i = (i + 1) & (buckets_.size() - 1)) {
    const Bucket& bucket = buckets_[i];
    if (bucket.hash == 0) return nullptr;
    if (bucket.holds(name, hash)) return &bucket;
  }
}

void MemberTable::insertIntoIndex(std::list<Entry>::iterator position, std::uint32_t hash) {
  if (entries_.size() * 2 > buckets_.size()) {
    // Grow, and place the existing entries anew (the new one is already counted in entries_).
    std::vector<Bucket> old =
        std::exchange(buckets_, std::vector<Bucket>(std::max(kFirstBuckets, buckets_.size() * 2)));
    for (const Bucket& bucket : old) {
      if (bucket.hash == 0) continue;
      std::size_t i = home(bucket.hash);
      while (buckets_[i].hash != 0) i = (i + 1) & (buckets_.size() - 1);
      buckets_[i] = bucket;
    }
  }
  std::size_t i = home(hash);
  while (buckets_[i].hash != 0) i = (i + 1) & (buckets_.size() - 1);
  const std::u16string_view name = position->name.view();
  buckets_[i] = Bucket{position, name.data(), static_cast<std::uint32_t>(name.size()), hash};
}

void MemberTable::eraseFromIndex(const Bucket* bucket) {
  const std::size_t mask = buckets_.size() - 1;
  std::size_t hole = static_cast<std::size_t>(bucket - buckets_.data());
  // Backward-shift deletion: a later bucket of the probe run moves into the hole unless its
  // home lies cyclically after the hole, so that no lookup stops short of its name.
  for (std::size_t next = (hole + 1) & mask; buckets_[next].hash != 0; next = (next + 1) & mask) {
    const std::size_t wanted = home(buckets_[next].hash);
    const bool staysPut = hole <= next ? (hole < wanted && wanted <= next) : (hole < wanted || wanted <= next);
    if (staysPut) continue;
    buckets_[hole] = buckets_[next];
    hole = next;
  }
  buckets_[hole] = Bucket{};
}

const MemberTable::Entry* MemberTable::find(const HashedName& name, tjs_uint32* hint) const {
  if (hint) {
    const std::size_t slot = *hint - std::size_t{1};  // a zero hint wraps past every slot
    if (slot < slots_.size() && slots_[slot] && slots_[slot]->name.view() == name.text) return slots_[slot];
  }
  const Bucket* found = lookup(name.text, name.hash);
  if (!found) return nullptr;
  if (hint) *hint = found->position->slot + 1;
  return &*found->position;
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
  // Most tables stay small (dictionaries of a few keys, instances of a few members): one
  // allocation each instead of growing through every small size.
  if (slots_.empty()) slots_.reserve(8);
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  entries_.push_back(Entry{tTJSString::interned(name), 0, tTJSVariant(), slot});
  const auto last = std::prev(entries_.end());
  insertIntoIndex(last, name.hash);
  slots_.push_back(&*last);
  if (hint) *hint = slot + 1;
  return *last;
}

void MemberTable::forgetSlot(std::uint32_t slot) {
  slots_[slot] = nullptr;
  // Renumber when holes outweigh entries; stale hints then just miss once.
  if (++holes_ <= 16 || holes_ <= entries_.size()) return;
  slots_.clear();
  holes_ = 0;
  for (Entry& entry : entries_) {
    entry.slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(&entry);
  }
}

void MemberTable::set(std::u16string_view name, const tTJSVariant& value, tjs_uint32 flags) {
  set(hashedName(name), value, flags);
}

void MemberTable::set(const HashedName& name, const tTJSVariant& value, tjs_uint32 flags) {
  Entry& entry = ensure(name);
  entry.flags = flags;
  entry.value = value;  // last: releasing the old value may remove the entry
}

bool MemberTable::remove(std::u16string_view name) {
  const Bucket* found = lookup(name, hashedName(name).hash);
  if (!found) return false;
  const auto position = found->position;
  eraseFromIndex(found);
  // Move the value out before erasing: releasing it may run code that uses this table.
  tTJSVariant doomed = std::move(position->value);
  const std::uint32_t slot = position->slot;
  entries_.erase(position);
  forgetSlot(slot);
  return true;
}

void MemberTable::clear() {
  // Values are released only after the table is empty, for the same reason as in remove.
  std::list<Entry> doomed;
  doomed.swap(entries_);
  buckets_.clear();
  slots_.clear();
  holes_ = 0;
}

std::vector<MemberTable::Entry> MemberTable::snapshot() const { return {entries_.begin(), entries_.end()}; }

}  // namespace host
