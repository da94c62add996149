// Insertion-ordered member storage. The index keys view the names held by the list entries,
// which never move.
#include "host/runtime/member_table.h"

#include <utility>

namespace host {

const MemberTable::Entry* MemberTable::find(std::u16string_view name, tjs_uint32* hint) const {
  if (hint) {
    const std::size_t slot = *hint - std::size_t{1};  // a zero hint wraps past every slot
    if (slot < slots_.size() && slots_[slot] && slots_[slot]->name.view() == name) return slots_[slot];
  }
  auto found = index_.find(name);
  if (found == index_.end()) return nullptr;
  if (hint) *hint = found->second->slot + 1;
  return &*found->second;
}

MemberTable::Entry* MemberTable::find(std::u16string_view name, tjs_uint32* hint) {
  return const_cast<Entry*>(std::as_const(*this).find(name, hint));
}

const MemberTable::Entry* MemberTable::find(const tjs_char* name, tjs_uint32* hint) const {
  if (hint) {
    const std::size_t slot = *hint - std::size_t{1};
    if (slot < slots_.size() && slots_[slot] && slots_[slot]->name.c_str() == name) return slots_[slot];
  }
  return find(std::u16string_view(name), hint);
}

MemberTable::Entry* MemberTable::find(const tjs_char* name, tjs_uint32* hint) {
  return const_cast<Entry*>(std::as_const(*this).find(name, hint));
}

MemberTable::Entry& MemberTable::ensure(std::u16string_view name, tjs_uint32* hint) {
  if (Entry* existing = find(name, hint)) return *existing;
  if (slots_.empty()) {
    // Most tables stay small (dictionaries of a few keys, instances of a few members): one
    // allocation each instead of growing through every small size.
    slots_.reserve(8);
    index_.reserve(8);
  }
  const auto slot = static_cast<std::uint32_t>(slots_.size());
  entries_.push_back(Entry{tTJSString::interned(name), 0, tTJSVariant(), slot});
  auto last = std::prev(entries_.end());
  index_.emplace(last->name.view(), last);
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
  Entry& entry = ensure(name);
  entry.flags = flags;
  entry.value = value;  // last: releasing the old value may remove the entry
}

bool MemberTable::remove(std::u16string_view name) {
  auto found = index_.find(name);
  if (found == index_.end()) return false;
  auto position = found->second;
  index_.erase(found);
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
  index_.clear();
  slots_.clear();
  holes_ = 0;
}

std::vector<MemberTable::Entry> MemberTable::snapshot() const { return {entries_.begin(), entries_.end()}; }

}  // namespace host
