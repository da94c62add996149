// PreparedStrings: host strings the plug-in hands to the host on nearly every call, made once per
// link instead of once per use.
//
// They are made while linking, not on first use, so a script's count of live host values never
// grows by a cache it happened to fill; unlinking releases them, so an unlinked plug-in leaves
// nothing behind. Until made (and after release) every lookup misses and callers make the string
// themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "plugin/string_handle.h"

namespace vornex {

class PreparedStrings {
 public:
  // Makes `count` strings, the i-th from textOf(i), in place of any made before.
  void make(std::size_t count, const std::function<std::u16string(std::size_t)>& textOf);
  void release();

  // Null when not made or out of range.
  const ttstr* find(std::size_t index) const {
    return strings_ && index < strings_->size() ? &(*strings_)[index] : nullptr;
  }

 private:
  // A plain pointer: nothing may run at process exit, when the host may be gone (a plug-in that
  // refused to unlink keeps its strings to the end).
  std::vector<ttstr>* strings_ = nullptr;
};

}  // namespace vornex
