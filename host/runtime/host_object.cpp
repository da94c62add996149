// Reference counting, invalidation and the default dispatch behaviour of host objects.
//
// An object's life: valid, then invalidated exactly once (finalizers run, then the native
// instances are told), then deleted. Invalidation comes either from a script (`invalidate`) or
// from the last Release; in both cases the object holds one extra reference of its own while the
// finalizers run, so a finalizer that takes and drops references cannot delete it midway. A
// finalizer may also store the object somewhere (resurrection): Release deletes only when the
// count is back at exactly one after invalidation, and otherwise leaves it alive but invalid, so
// it is never invalidated twice. `invalidating_` keeps a Release inside a finalizer from starting
// the same invalidation again.
#include "host/runtime/host_object.h"

#include <algorithm>

#include "host/runtime/engine.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/script_error.h"
#include "host/runtime/variant_operations.h"

namespace host {
namespace {

// The numbered forms below turn `num` into its decimal text, e.g. 3 → "3", and take the named
// path.
tTJSString numberName(tjs_int num) { return tTJSString(num); }

// The object stored under `membername` of `object`, read without running properties.
tjs_error memberObject(iTJSDispatch2* object, const tjs_char* membername, iTJSDispatch2* objthis, tTJSVariant& holder) {
  // TJS_IGNOREPROP reads the stored value itself, so a property's getter is not run.
  tjs_error hr = object->readMember(TJS_IGNOREPROP, membername, nullptr, &holder, objthis);
  if (hr < 0) return hr;
  // A member holding a non-object or a null object cannot be the target of the delegated call.
  if (holder.Type() != tvtObject || !holder.AsObjectNoAddRef()) return TJS_E_INVALIDTYPE;
  return TJS_S_OK;
}

}  // namespace

// Live object count, raised here and lowered in the destructor, so objects still alive at shutdown
// can be counted as leaks.
HostObject::HostObject() { ++liveCounts().objects; }

HostObject::~HostObject() {
  // Instances first learn they are invalid (if nobody told them), then go.
  for (auto& [classid, instance] : nativeInstances_) instance->destroyInstance();
  --liveCounts().objects;
}

// Worked case: count 1 and valid → raised to 2 and invalidation runs. A finalizer that stores the
// object makes it 3; dropping back gives 2, so there is no delete and the call returns 1. The
// object now lives on, invalid, and its next final Release skips invalidation and deletes it.
tjs_uint HostObject::Release() {
  if (references_ == 1) {
    if (valid_ && !invalidating_) {
      ++references_;  // holds the object while finalizers take and drop references
      runInvalidation();
      --references_;
    }
    // Invalidation may have stored new references to this object; then it lives on.
    if (references_ == 1) {
      // Set to zero before the delete so the count never reads 1 on a destroyed object.
      references_ = 0;
      delete this;
      return 0;
    }
  }
  return --references_;
}

void HostObject::invalidateNow() {
  // Does nothing on an already invalid object or during its own invalidation.
  if (!valid_ || invalidating_) return;
  // If finalizers drop every outside reference, the closing Release below is the one that deletes.
  AddRef();  // finalizers may drop the last outside reference
  runInvalidation();
  Release();
}

void HostObject::runInvalidation() {
  // Set before the finalizers so that a Release or invalidate inside them does not start the same
  // invalidation again.
  invalidating_ = true;
  try {
    // ScriptError and std::exception from finalizers are logged rather than passed on, and the
    // native instances are still told afterwards.
    onInvalidate();
  } catch (const ScriptError& error) {
    Engine::instance().log(tTJSString(u"error while finalizing an object: ") + error.message());
  } catch (const std::exception& error) {
    Engine::instance().log(tTJSString(u"error while finalizing an object: ") + tTJSString::fromUtf8(error.what()));
  }
  // Native instances learn of it only after the script-level finalizers have run.
  for (auto& [classid, instance] : nativeInstances_) instance->invalidateObject();
  // Cleared last, so during the finalizers isValidObject still answers true.
  valid_ = false;
  invalidating_ = false;
}

tjs_error HostObject::invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, tTJSVariant*, tjs_int,
                                   tTJSVariant**, iTJSDispatch2*) {
  // Default: a named member is not found; calling the object itself is not implemented.
  return membername ? TJS_E_MEMBERNOTFOUND : TJS_E_NOTIMPL;
}

tjs_error HostObject::readMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, tTJSVariant*, iTJSDispatch2*) {
  return membername ? TJS_E_MEMBERNOTFOUND : TJS_E_NOTIMPL;
}

tjs_error HostObject::writeMember(tjs_uint32, const tjs_char*, tjs_uint32*, const tTJSVariant*, iTJSDispatch2*) {
  return TJS_E_NOTIMPL;
}

tjs_error HostObject::getCount(tjs_int*, const tjs_char*, tjs_uint32*, iTJSDispatch2*) { return TJS_E_NOTIMPL; }

tjs_error HostObject::listMembers(tjs_uint32, tTJSVariantClosure*, iTJSDispatch2*) { return TJS_E_NOTIMPL; }

tjs_error HostObject::removeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2*) {
  return membername ? TJS_E_MEMBERNOTFOUND : TJS_E_NOTIMPL;
}

tjs_error HostObject::invalidate(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                 iTJSDispatch2* objthis) {
  // With no name the object invalidates itself; with a name the object stored in that member is
  // invalidated, using that member's own `this` context.
  if (!membername) {
    invalidateNow();
    return TJS_S_OK;
  }
  tTJSVariant holder;
  tjs_error hr = memberObject(this, membername, objthis, holder);
  if (hr < 0) return hr;
  return holder.AsObjectNoAddRef()->invalidate(flag, nullptr, hint, holder.AsObjectThisNoAddRef());
}

tjs_error HostObject::isValidObject(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                    iTJSDispatch2* objthis) {
  // With no name this answers TJS_S_TRUE or TJS_S_FALSE from the object's own state.
  if (!membername) return valid_ ? TJS_S_TRUE : TJS_S_FALSE;
  tTJSVariant holder;
  tjs_error hr = memberObject(this, membername, objthis, holder);
  if (hr < 0) return hr;
  return holder.AsObjectNoAddRef()->isValidObject(flag, nullptr, hint, holder.AsObjectThisNoAddRef());
}

tjs_error HostObject::createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2** result,
                                tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  // By default the object itself cannot be constructed; a named member is delegated to.
  if (!membername) return TJS_E_NOTIMPL;
  tTJSVariant holder;
  tjs_error hr = memberObject(this, membername, objthis, holder);
  if (hr < 0) return hr;
  return holder.AsObjectNoAddRef()->createNew(flag, nullptr, hint, result, numparams, param,
                                              holder.AsObjectThisNoAddRef());
}

tjs_error HostObject::testInstanceOf(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                     const tjs_char* classname, iTJSDispatch2* objthis) {
  if (!membername) {
    // A class name is required. The built-in answer is checked first, then the names added through
    // ClassInstanceInfo.
    if (!classname) return TJS_E_INVALIDPARAM;
    if (instanceOf(classname)) return TJS_S_TRUE;
    std::u16string_view wanted(classname);
    bool added = std::any_of(addedClassNames_.begin(), addedClassNames_.end(),
                             [&](const tTJSString& name) { return name.view() == wanted; });
    return added ? TJS_S_TRUE : TJS_S_FALSE;
  }
  tTJSVariant holder;
  tjs_error hr = memberObject(this, membername, objthis, holder);
  if (hr < 0) return hr;
  return holder.AsObjectNoAddRef()->testInstanceOf(flag, nullptr, hint, classname, holder.AsObjectThisNoAddRef());
}

tjs_error HostObject::applyOperation(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                                     const tTJSVariant* param, iTJSDispatch2* objthis) {
  // The low bits pick the operator; 0 or anything past TJS_OP_DEC is rejected, and every operator
  // but increment and decrement needs `param`.
  tjs_uint32 op = flag & TJS_OP_MASK;
  if (op == 0 || op > TJS_OP_DEC || (!param && op != TJS_OP_INC && op != TJS_OP_DEC)) return TJS_E_INVALIDPARAM;
  tTJSVariant value;
  // Read-modify-write goes through the virtual readMember/writeMember with flag 0, so a subclass's
  // storage is used. E.g. a member holding 5 with TJS_OP_INC becomes 6, and `result` also gets 6.
  tjs_error hr = readMember(0, membername, hint, &value, objthis);
  if (hr < 0) return hr;
  doVariantOperation(op, value, param);
  hr = writeMember(0, membername, hint, &value, objthis);
  if (hr < 0) return hr;
  if (result) *result = value;
  return TJS_S_OK;
}

tjs_error HostObject::queryNativeInstance(tjs_uint32 request, tjs_int32 classid, iTJSNativeInstance** pointer) {
  // Both requests need `pointer`: a lookup writes it, registration reads it.
  if (!pointer) return TJS_E_INVALIDPARAM;
  auto found = std::find_if(nativeInstances_.begin(), nativeInstances_.end(),
                            [&](const auto& slot) { return slot.first == classid; });
  if (request == TJS_NIS_GETINSTANCE) {
    if (found == nativeInstances_.end()) return TJS_E_FAIL;
    *pointer = found->second;
    return TJS_S_OK;
  }
  if (request == TJS_NIS_REGISTER) {
    // Registering a class id again replaces its entry, so each id appears once.
    if (found != nativeInstances_.end())
      found->second = *pointer;
    else
      nativeInstances_.emplace_back(classid, *pointer);
    return TJS_S_OK;
  }
  return TJS_E_NOTIMPL;
}

tjs_error HostObject::ClassInstanceInfo(tjs_uint32 flag, tjs_uint num, tTJSVariant* value) {
  if (!value) return TJS_E_INVALIDPARAM;
  // Add appends without checking for duplicates. Get indexes the built-in names first, then the
  // added ones: with {"Function"} built in and "X" added, 1 gives "X" and 2 fails.
  if (flag == TJS_CII_ADD) {
    addedClassNames_.push_back(value->AsString());
    return TJS_S_OK;
  }
  if (flag != TJS_CII_GET) return TJS_E_NOTIMPL;
  std::vector<tTJSString> names = classNames();
  names.insert(names.end(), addedClassNames_.begin(), addedClassNames_.end());
  if (num >= names.size()) return TJS_E_FAIL;
  *value = names[num];
  return TJS_S_OK;
}

tjs_error HostObject::writeMemberByVS(tjs_uint32 flag, tTJSVariantString* membername, const tTJSVariant* param,
                                      iTJSDispatch2* objthis) {
  // A null name is passed as the empty string.
  return writeMember(flag, membername ? membername->c_str() : u"", nullptr, param, objthis);
}

tjs_error HostObject::invokeMemberByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, tjs_int numparams,
                                        tTJSVariant** param, iTJSDispatch2* objthis) {
  return invokeMember(flag, numberName(num).c_str(), nullptr, result, numparams, param, objthis);
}

tjs_error HostObject::readIndexed(tjs_uint32 flag, tjs_int num, tTJSVariant* result, iTJSDispatch2* objthis) {
  return readMember(flag, numberName(num).c_str(), nullptr, result, objthis);
}

tjs_error HostObject::writeIndexed(tjs_uint32 flag, tjs_int num, const tTJSVariant* param, iTJSDispatch2* objthis) {
  return writeMember(flag, numberName(num).c_str(), nullptr, param, objthis);
}

tjs_error HostObject::getCountByNum(tjs_int* result, tjs_int num, iTJSDispatch2* objthis) {
  return getCount(result, numberName(num).c_str(), nullptr, objthis);
}

tjs_error HostObject::removeMemberByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) {
  return removeMember(flag, numberName(num).c_str(), nullptr, objthis);
}

tjs_error HostObject::invalidateByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) {
  return invalidate(flag, numberName(num).c_str(), nullptr, objthis);
}

tjs_error HostObject::isValidObjectByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2* objthis) {
  return isValidObject(flag, numberName(num).c_str(), nullptr, objthis);
}

tjs_error HostObject::createNewByNum(tjs_uint32 flag, tjs_int num, iTJSDispatch2** result, tjs_int numparams,
                                     tTJSVariant** param, iTJSDispatch2* objthis) {
  return createNew(flag, numberName(num).c_str(), nullptr, result, numparams, param, objthis);
}

tjs_error HostObject::testInstanceOfByNum(tjs_uint32 flag, tjs_int num, const tjs_char* classname,
                                          iTJSDispatch2* objthis) {
  return testInstanceOf(flag, numberName(num).c_str(), nullptr, classname, objthis);
}

tjs_error HostObject::applyOperationByNum(tjs_uint32 flag, tjs_int num, tTJSVariant* result, const tTJSVariant* param,
                                          iTJSDispatch2* objthis) {
  return applyOperation(flag, numberName(num).c_str(), nullptr, result, param, objthis);
}

bool HostObject::instanceOf(std::u16string_view) const { return false; }

std::vector<tTJSString> HostObject::classNames() const { return {}; }

HostObject* asHostObject(iTJSDispatch2* object) {
  // Plug-in objects carry their own type information; dynamic_cast answers null for them.
  return object ? dynamic_cast<HostObject*>(object) : nullptr;
}

}  // namespace host
