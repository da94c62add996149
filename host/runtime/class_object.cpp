// Class objects, their instances, and the member access rules they share.
#include "host/runtime/class_object.h"

#include <iterator>
#include <optional>

#include "host/runtime/array_object.h"
#include "host/runtime/dictionary_object.h"
#include "host/runtime/script_error.h"

namespace host {
namespace {

// A write that creates a member keeps only these bits of its flag. Bits that steer the call, such
// as TJS_IGNOREPROP, are not stored with the member.
constexpr tjs_uint32 kStoredFlags = TJS_HIDDENMEMBER | TJS_STATICMEMBER;

// True only for an object variant with a non-null object. A void or null-object value is plain
// data on every read and write path below.
bool holdsObject(const tTJSVariant& value) { return value.Type() == tvtObject && value.AsObjectNoAddRef(); }

// Exact types known not to be properties: the host's plain objects, and what other layers add.
constinit const std::type_info* notProperties[8] = {};
// The number of filled slots in notProperties. declareNotAProperty ignores registrations past the
// eight slots.
constinit std::size_t notPropertyCount = 0;

// This compares exact dynamic types. A subclass of a listed type, such as a Date instance deriving
// from InstanceObject, is not matched and is still asked through readMember.
bool knownNotAProperty(iTJSDispatch2* object) {
  const std::type_info* type = &typeid(*object);
  if (type == &typeid(InstanceObject) || type == &typeid(DictionaryObject) || type == &typeid(ArrayObject) ||
      type == &typeid(ClassObject) || type == &typeid(NativeFunction))
    return true;
  for (std::size_t i = 0; i < notPropertyCount; ++i)
    if (notProperties[i] == type) return true;
  return false;
}

// Reads a stored object as a property when it may be one: TJS_E_NOTIMPL when it is none.
tjs_error readAsProperty(const tTJSVariantClosure& closure, tTJSVariant* result, iTJSDispatch2* objthis) {
  // Listed types skip the virtual call. Their unnamed read answers TJS_E_NOTIMPL anyway, as the
  // readMember methods below do for a null name.
  if (knownNotAProperty(closure.Object)) return TJS_E_NOTIMPL;
  // A read with no name is a read of the object itself. Anything other than TJS_E_NOTIMPL counts
  // as a property's answer. A closure's own ObjThis takes precedence over the caller's `objthis`.
  return closure.Object->readMember(0, nullptr, nullptr, result, closure.ObjThis ? closure.ObjThis : objthis);
}

// Reads the member (it must exist) and calls what it holds.
tjs_error invokeByReading(iTJSDispatch2* self, tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                          tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  tTJSVariant function;
  // TJS_MEMBERMUSTEXIST turns a missing name into TJS_E_MEMBERNOTFOUND. Without it, missingMember
  // would return a void result, and the call would fail as TJS_E_INVALIDTYPE instead.
  tjs_error hr = self->readMember(flag | TJS_MEMBERMUSTEXIST, membername, hint, &function, objthis);
  if (hr < 0) return hr;
  if (!holdsObject(function)) return TJS_E_INVALIDTYPE;
  // When the caller gave no `objthis`, the object being called through serves as the call's
  // context.
  return callClosure(function.AsObjectClosureNoAddRef(), result, numparams, param, objthis ? objthis : self);
}

// Without TJS_MEMBERMUSTEXIST, a miss succeeds with a cleared (void) result. So reading an unknown
// name yields void rather than an error.
tjs_error missingMember(tjs_uint32 flag, tTJSVariant* result) {
  if (flag & TJS_MEMBERMUSTEXIST) return TJS_E_MEMBERNOTFOUND;
  if (result) result->Clear();
  return TJS_S_OK;
}

// A class member seen from an instance: properties run with the instance, other objects
// without a context of their own get the instance as `this`.
tjs_error readClassMember(const tTJSVariant& stored, tjs_uint32 flag, tTJSVariant* result, iTJSDispatch2* self) {
  // Properties are tried first, so a getter defined on the class runs with the instance (`self`)
  // as its context.
  if (holdsObject(stored) && !(flag & TJS_IGNOREPROP)) {
    tjs_error hr = readAsProperty(stored.AsObjectClosureNoAddRef(), result, self);
    if (hr != TJS_E_NOTIMPL) return hr;
  }
  // When the caller wants no result and the member is no property, there is nothing to copy.
  if (!result) return TJS_S_OK;
  // A class method stored as an unbound closure and read from instance x comes out as a closure of
  // that method with x, so a later call runs with x as `this`. A closure that already carries an
  // ObjThis is copied unchanged.
  if (holdsObject(stored) && !stored.AsObjectThisNoAddRef())
    *result = tTJSVariant(stored.AsObjectNoAddRef(), self);
  else
    *result = stored;
  return TJS_S_OK;
}

// Runs a class member's setter for `self`; TJS_E_NOTIMPL when the member is no property.
tjs_error writeClassProperty(const tTJSVariant& stored, tjs_uint32 flag, const tTJSVariant* param,
                             iTJSDispatch2* self) {
  // A non-object, or a write with TJS_IGNOREPROP, answers TJS_E_NOTIMPL. The caller then stores an
  // own member that shadows the class member.
  if (!holdsObject(stored) || (flag & TJS_IGNOREPROP)) return TJS_E_NOTIMPL;
  const tTJSVariantClosure& closure = stored.AsObjectClosureNoAddRef();
  return closure.Object->writeMember(0, nullptr, nullptr, param, closure.ObjThis ? closure.ObjThis : self);
}

// A write to an object with its own members and a class chain it inherits from: own members
// take the value, inherited properties run their setter, anything else becomes an own member.
tjs_error writeOwnOrInherited(MemberTable& own, const ClassObject* inheritedFrom, tjs_uint32 flag,
                              const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                              iTJSDispatch2* self) {
  // A null name is the unnamed write, which these objects do not support. A named write without a
  // value is a parameter error.
  if (!membername) return TJS_E_NOTIMPL;
  if (!param) return TJS_E_INVALIDPARAM;
  // The hinted slot is checked by pointer before any hashing is done.
  if (MemberTable::Entry* entry = own.hinted(membername, hint)) return writeStoredValue(*entry, flag, *param, self);
  // Hashed once for the own table, every class of the chain and, for a new member, the insert.
  const HashedName name = hashedName(membername);
  if (MemberTable::Entry* entry = own.find(name, hint)) return writeStoredValue(*entry, flag, *param, self);
  // The search starts at `inheritedFrom`: the class for an instance, the superclass for a class. A
  // class's own members were already checked in `own` just above.
  const MemberTable::Entry* inherited = inheritedFrom ? inheritedFrom->findMember(name, hint) : nullptr;
  if (inherited) {
    // Only a property answers other than TJS_E_NOTIMPL. A plain inherited value falls through, so
    // writing x.count = 3 where the class holds count = 0 gives x its own count, and the class
    // keeps 0.
    tjs_error hr = writeClassProperty(inherited->value, flag, param, self);
    if (hr != TJS_E_NOTIMPL) return hr;
  }
  // With TJS_MEMBERMUSTEXIST, a name that exists only as a plain inherited value is also reported
  // as not found, because the write would have to create an own member.
  if (flag & TJS_MEMBERMUSTEXIST) return TJS_E_MEMBERNOTFOUND;
  // Asking the inherited member whether it is a property may have run code that added the name.
  if (inherited)
    own.set(name, *param, flag & kStoredFlags);
  else
    own.add(name, *param, flag & kStoredFlags);
  return TJS_S_OK;
}

// Only the own table is touched. Removing an instance member of the same name as a class member
// makes the class member visible again.
tjs_error removeOwn(MemberTable& own, const tjs_char* membername) {
  if (!membername) return TJS_E_NOTIMPL;
  return own.remove(membername) ? TJS_S_OK : TJS_E_MEMBERNOTFOUND;
}

// Counts own members only. Members inherited from the class chain are not included.
tjs_error countOwn(const MemberTable& own, tjs_int* result) {
  if (!result) return TJS_E_INVALIDPARAM;
  *result = static_cast<tjs_int>(own.size());
  return TJS_S_OK;
}

}  // namespace

void declareNotAProperty(const std::type_info& type) {
  // Registration is a lookup shortcut only. A type left out is still asked through readMember, so
  // behaviour is the same and only the fast path is missed.
  if (notPropertyCount == std::size(notProperties)) return;  // only a speed-up is lost
  notProperties[notPropertyCount++] = &type;
}

tjs_error readStoredObject(const tTJSVariant& stored, tjs_uint32 flag, tTJSVariant* result, iTJSDispatch2* objthis) {
  if (holdsObject(stored) && !(flag & TJS_IGNOREPROP)) {
    tjs_error hr = readAsProperty(stored.AsObjectClosureNoAddRef(), result, objthis);
    if (hr != TJS_E_NOTIMPL) return hr;
  }
  // The stored value is copied as it is, with no rebinding to `objthis`. Only readClassMember
  // binds inherited methods.
  if (result) *result = stored;
  return TJS_S_OK;
}

tjs_error writeStoredValue(MemberTable::Entry& entry, tjs_uint32 flag, const tTJSVariant& value,
                           iTJSDispatch2* objthis) {
  if (holdsObject(entry.value) && !(flag & TJS_IGNOREPROP)) {
    // The setter runs through a copy of the value, so the closure read on the next line does not
    // live inside the entry the setter may change.
    tTJSVariant holder = entry.value;  // the setter may replace or remove the entry
    const tTJSVariantClosure& closure = holder.AsObjectClosureNoAddRef();
    tjs_error hr =
        closure.Object->writeMember(0, nullptr, nullptr, &value, closure.ObjThis ? closure.ObjThis : objthis);
    if (hr != TJS_E_NOTIMPL) return hr;
  }
  // The entry is overwritten only for plain values, non-property objects, or writes with
  // TJS_IGNOREPROP.
  entry.value = value;
  return TJS_S_OK;
}

tjs_error enumerateMembers(const MemberTable& members, tjs_uint32 flag, const tTJSVariantClosure& callback,
                           iTJSDispatch2* objthis) {
  if (!callback.Object) return TJS_E_INVALIDPARAM;
  // With TJS_ENUM_NO_VALUE the callback gets only (flags, name), and values are never read, so no
  // getter runs.
  bool withValue = !(flag & TJS_ENUM_NO_VALUE);
  for (const MemberTable::Entry& entry : members.snapshot()) {
    tTJSVariant flags(static_cast<tTVInteger>(entry.flags));
    tTJSVariant name(entry.name);
    tTJSVariant value;
    if (withValue) {
      // Only the TJS_IGNOREPROP bit is passed on, so property getters run unless the caller set
      // it. A failing getter ends the enumeration with its error.
      tjs_error hr = readStoredValue(entry.value, flag & TJS_IGNOREPROP, &value, objthis);
      if (hr < 0) return hr;
    }
    tTJSVariant* params[] = {&flags, &name, &value};
    tTJSVariant answer;
    tjs_error hr = callClosure(callback, &answer, withValue ? 3 : 2, params, nullptr);
    if (hr < 0) return hr;
    // The loop stops early once the callback's answer converts to false. Stopping is still a
    // success.
    if (!answer.AsBool()) break;
  }
  return TJS_S_OK;
}

// ---- ClassObject ------------------------------------------------------------------------------

ClassObject::ClassObject(const tTJSString& name, ClassObject* superclass)
    : name_(name), superclass_(ObjectRef<ClassObject>::share(superclass)) {}

ClassObject* ClassObject::create(const tTJSString& name, ClassObject* superclass) {
  return new ClassObject(name, superclass);
}

const MemberTable::Entry* ClassObject::findMember(std::u16string_view name) const {
  return findMember(hashedName(name), nullptr);
}

const MemberTable::Entry* ClassObject::findMember(const HashedName& name, tjs_uint32* hint) const {
  // The chain is walked from this class upward, so the first class holding the name wins and hides
  // superclasses.
  for (const ClassObject* cls = this; cls; cls = cls->superclass())
    if (const MemberTable::Entry* entry = cls->members_.find(name, hint)) return entry;
  return nullptr;
}

const MemberTable::Entry* ClassObject::findMember(const tjs_char* name, tjs_uint32* hint) const {
  // Each class in turn (a subclass's member hides its superclass's): the hinted slot by pointer,
  // then by the name's hash, worked out once for the whole chain.
  std::optional<HashedName> hashed;
  for (const ClassObject* cls = this; cls; cls = cls->superclass()) {
    if (const MemberTable::Entry* entry = cls->members_.hinted(name, hint)) return entry;
    if (!hashed) hashed = hashedName(name);
    if (const MemberTable::Entry* entry = cls->members_.find(*hashed, hint)) return entry;
  }
  return nullptr;
}

// Classes match by name, not by identity. Two distinct class objects with the same name both
// satisfy the test.
bool ClassObject::isOrExtends(std::u16string_view className) const {
  for (const ClassObject* cls = this; cls; cls = cls->superclass())
    if (cls->name_.view() == className) return true;
  return false;
}

void ClassObject::addMethod(const tTJSString& name, NativeCallback callback, tjs_uint32 flags) {
  // The variant stored in the table keeps the function alive after `function` drops the creation
  // reference. A set under an existing name replaces that member.
  ObjectRef<NativeFunction> function = ObjectRef<NativeFunction>::adopt(NativeFunction::create(std::move(callback)));
  members_.set(name.view(), tTJSVariant(function.get()), flags);
}

void ClassObject::addProperty(const tTJSString& name, NativeGetter getter, NativeSetter setter, tjs_uint32 flags) {
  ObjectRef<NativeProperty> property =
      ObjectRef<NativeProperty>::adopt(NativeProperty::create(std::move(getter), std::move(setter)));
  members_.set(name.view(), tTJSVariant(property.get()), flags);
}

void ClassObject::addValue(const tTJSString& name, const tTJSVariant& value, tjs_uint32 flags) {
  members_.set(name.view(), value, flags);
}

InstanceObject* ClassObject::createInstance(tjs_int numparams, tTJSVariant** param) {
  // newInstance makes the C++ object, and construct then runs the script constructor on it. If
  // checkResult leaves by exception, `instance` drops the only reference.
  ObjectRef<InstanceObject> instance = ObjectRef<InstanceObject>::adopt(newInstance(this));
  checkResult(construct(instance.get(), numparams, param), name_);
  return instance.release();
}

InstanceObject* ClassObject::newInstance(ClassObject* mostDerived) {
  // The request climbs to the root class, which chooses the C++ type. For class B extending Date,
  // B's request reaches DateClass, which makes a DateObject whose class is B.
  if (superclass_) return superclass_->newInstance(mostDerived);
  return InstanceObject::create(mostDerived);
}

tjs_error ClassObject::construct(InstanceObject* instance, tjs_int numparams, tTJSVariant** param) {
  // The constructor is looked up in this class's own table only. A subclass without its own
  // constructor runs none, and a superclass's constructor is not called here.
  const MemberTable::Entry* constructor = members_.find(name_.view());
  if (!constructor || !holdsObject(constructor->value)) return TJS_S_OK;
  tTJSVariantClosure function{constructor->value.AsObjectNoAddRef(), nullptr};
  return callClosure(function, nullptr, numparams, param, instance);
}

tjs_error ClassObject::invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                                    tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  if (!membername) return TJS_E_NOTIMPL;
  return invokeByReading(this, flag, membername, hint, result, numparams, param, objthis);
}

tjs_error ClassObject::readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                                  iTJSDispatch2* objthis) {
  if (!membername) return TJS_E_NOTIMPL;
  // The lookup covers the whole chain, so a superclass's statics are readable through a subclass.
  const MemberTable::Entry* entry = findMember(membername, hint);
  if (!entry) return missingMember(flag, result);
  // When the caller gave no `objthis`, getters and values read here see the class object itself as
  // context.
  return readStoredValue(entry->value, flag, result, objthis ? objthis : this);
}

tjs_error ClassObject::writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                   const tTJSVariant* param, iTJSDispatch2* objthis) {
  // Only writes check validity here. Reads still work after onInvalidate, but they find an empty
  // own table.
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  return writeOwnOrInherited(members_, superclass(), flag, membername, hint, param, objthis ? objthis : this);
}

// The flag, hint and objthis are ignored, and only this class's own members can be removed.
tjs_error ClassObject::removeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2*) {
  return removeOwn(members_, membername);
}

tjs_error ClassObject::listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) {
  if (!callback) return TJS_E_INVALIDPARAM;
  return enumerateMembers(members_, flag, *callback, objthis ? objthis : this);
}

tjs_error ClassObject::getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) {
  // With a name, counting is left to HostObject for that member. Without one, the result is the
  // own member count, excluding superclasses.
  if (membername) return HostObject::getCount(result, membername, hint, objthis);
  return countOwn(members_, result);
}

tjs_error ClassObject::createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2** result,
                                 tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  if (membername) return HostObject::createNew(flag, membername, hint, result, numparams, param, objthis);
  InstanceObject* instance = createInstance(numparams, param);
  // The new instance's reference passes to the caller through `result`. With no `result` it is
  // released at once.
  if (result)
    *result = instance;
  else
    instance->Release();
  return TJS_S_OK;
}

bool ClassObject::instanceOf(std::u16string_view className) const { return className == u"Class"; }

std::vector<tTJSString> ClassObject::classNames() const { return {tTJSString(u"Class")}; }

// Dropping the members releases the class's references to its methods and values, which may refer
// back to it.
void ClassObject::onInvalidate() { members_.clear(); }

// ---- InstanceObject ---------------------------------------------------------------------------

InstanceObject::InstanceObject(ClassObject* classObject) : class_(ObjectRef<ClassObject>::share(classObject)) {}

InstanceObject* InstanceObject::create(ClassObject* classObject) { return new InstanceObject(classObject); }

tjs_error InstanceObject::invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                       tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                       iTJSDispatch2* objthis) {
  if (!membername) return TJS_E_NOTIMPL;
  return invokeByReading(this, flag, membername, hint, result, numparams, param, objthis);
}

tjs_error InstanceObject::readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                                     iTJSDispatch2* objthis) {
  if (!membername) return TJS_E_NOTIMPL;
  // Unlike ClassObject, an instance refuses reads once invalidated.
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  iTJSDispatch2* self = objthis ? objthis : this;
  // An own member wins over any class member of the same name. It is read without rebinding, like
  // any stored value.
  if (const MemberTable::Entry* entry = members_.find(membername, hint))
    return readStoredValue(entry->value, flag, result, self);
  // Class members go through readClassMember, which binds unbound methods to `self`.
  if (const MemberTable::Entry* inherited = class_ ? class_->findMember(membername, hint) : nullptr)
    return readClassMember(inherited->value, flag, result, self);
  return missingMember(flag, result);
}

tjs_error InstanceObject::writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                                      const tTJSVariant* param, iTJSDispatch2* objthis) {
  if (!isValid()) return TJS_E_INVALIDOBJECT;
  return writeOwnOrInherited(members_, class_.get(), flag, membername, hint, param, objthis ? objthis : this);
}

tjs_error InstanceObject::removeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, iTJSDispatch2*) {
  return removeOwn(members_, membername);
}

tjs_error InstanceObject::listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) {
  if (!callback) return TJS_E_INVALIDPARAM;
  return enumerateMembers(members_, flag, *callback, objthis ? objthis : this);
}

tjs_error InstanceObject::getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint,
                                   iTJSDispatch2* objthis) {
  if (membername) return HostObject::getCount(result, membername, hint, objthis);
  return countOwn(members_, result);
}

bool InstanceObject::instanceOf(std::u16string_view className) const {
  // For an instance of B extending Date, both "B" and "Date" match, but "Class" does not.
  return class_ && class_->isOrExtends(className);
}

std::vector<tTJSString> InstanceObject::classNames() const {
  std::vector<tTJSString> names;
  // Names are listed from the most derived class up to the root.
  for (const ClassObject* cls = class_.get(); cls; cls = cls->superclass()) names.push_back(cls->name());
  return names;
}

void InstanceObject::onInvalidate() {
  // Members go even when finalize throws: they may hold cycles back to this object.
  struct ClearMembers {
    MemberTable& members;
    ~ClearMembers() { members.clear(); }
  } clearMembers{members_};
  // finalize is searched for in the class chain only. An own member named finalize is never
  // called.
  const MemberTable::Entry* finalize = class_ ? class_->findMember(u"finalize") : nullptr;
  if (!finalize || !holdsObject(finalize->value)) return;
  // The call runs through a copy of the value, so the function stays referenced even if finalize
  // changes the class's members.
  tTJSVariant function = finalize->value;
  checkResult(callClosure({function.AsObjectNoAddRef(), nullptr}, nullptr, 0, nullptr, this), tTJSString(u"finalize"));
}

}  // namespace host
