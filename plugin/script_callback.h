// Calling a script function from a plug-in function: its argument vector and its `this`.
#pragma once

#include <initializer_list>
#include <vector>

#include "abi/dispatch.h"
#include "plugin/argument_reader.h"
#include "plugin/call_target.h"
#include "plugin/host_imports.h"
#include "plugin/variant_handle.h"

namespace vornex {

// The argument vector of a callback: leading per-call variants, optionally followed by the
// caller's extras from the reader's position on. Built once per call; the leading variants are
// overwritten each round.
class CallbackArguments {
 public:
  explicit CallbackArguments(std::initializer_list<tTJSVariant*> leading) : entries_(leading) {}
  CallbackArguments(std::initializer_list<tTJSVariant*> leading, ArgumentReader& extrasFrom) : entries_(leading) {
    // An omitted or void extra reaches the callback as an omitted argument.
    for (tjs_int index = extrasFrom.position(); index < extrasFrom.count(); ++index)
      entries_.push_back(extrasFrom.IsValid(index) ? const_cast<tTJSVariant*>(extrasFrom.at(index)) : nullptr);
  }
  tjs_int size() const { return static_cast<tjs_int>(entries_.size()); }
  tTJSVariant** data() { return entries_.data(); }

 private:
  std::vector<tTJSVariant*> entries_;
};

// A script function with the `this` it runs with: the closure's context, else the function.
class ScriptCallback {
 public:
  ScriptCallback() = default;
  explicit ScriptCallback(const tTJSVariantClosure& closure) : closure_(closure) {}

  // A method fetched from an object may come without its object; it then runs on `self`.
  void bindThisIfUnbound(iTJSDispatch2* self) {
    if (!closure_.ObjThis) closure_.ObjThis = self;
  }

  // The host's status; an exception thrown inside the function passes through untouched.
  tjs_error call(tjs_uint32 flag, tTJSVariant& result, CallbackArguments& arguments) const {
    if (!closure_.Object) imports::throwNullAccess();
    return closure_.Object->invokeMember(flag, nullptr, nullptr, &result, arguments.size(), arguments.data(),
                                         closureThis(closure_));
  }

 private:
  tTJSVariantClosure closure_{nullptr, nullptr};
};

}  // namespace vornex
