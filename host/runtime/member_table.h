// Named members of an object, kept in insertion order, with their flags.
#pragma once

#include <list>
#include <unordered_map>
#include <vector>

#include "host/runtime/variant.h"

namespace host {

class MemberTable {
 public:
  struct Entry {
    tTJSString name;
    tjs_uint32 flags = 0;
    tTJSVariant value;
  };

  Entry* find(const tTJSString& name);
  const Entry* find(const tTJSString& name) const;
  // Existing entry or a new void one at the end.
  Entry& ensure(const tTJSString& name);
  void set(const tTJSString& name, const tTJSVariant& value, tjs_uint32 flags = 0);
  bool remove(const tTJSString& name);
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
  std::list<Entry> entries_;
  std::unordered_map<tTJSString, std::list<Entry>::iterator> index_;
};

}  // namespace host
