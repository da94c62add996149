// Insertion-ordered member storage. The index keys view the names held by the list entries,
// which never move.
#include "host/runtime/member_table.h"

namespace host {

MemberTable::Entry* MemberTable::find(std::u16string_view name) {
  auto found = index_.find(name);
  return found == index_.end() ? nullptr : &*found->second;
}

const MemberTable::Entry* MemberTable::find(std::u16string_view name) const {
  auto found = index_.find(name);
  return found == index_.end() ? nullptr : &*found->second;
}

MemberTable::Entry& MemberTable::ensure(std::u16string_view name) {
  if (Entry* existing = find(name)) return *existing;
  entries_.push_back(Entry{tTJSString(name), 0, tTJSVariant()});
  auto last = std::prev(entries_.end());
  index_.emplace(last->name.view(), last);
  return *last;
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
  entries_.erase(position);
  return true;
}

void MemberTable::clear() {
  // Values are released only after the table is empty, for the same reason as in remove.
  std::list<Entry> doomed;
  doomed.swap(entries_);
  index_.clear();
}

std::vector<MemberTable::Entry> MemberTable::snapshot() const { return {entries_.begin(), entries_.end()}; }

}  // namespace host
