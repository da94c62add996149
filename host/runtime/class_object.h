// Class objects and the instances they create. A class keeps its members (methods, properties,
// static values) in one table; an instance keeps its own members and finds the rest in its
// class chain, called with the instance as `this`.
#pragma once

#include <typeinfo>

#include "host/runtime/function_object.h"
#include "host/runtime/member_table.h"
#include "host/runtime/property_object.h"

namespace host {

class InstanceObject;

class ClassObject : public HostObject {
 public:
  // One reference for the caller; `superclass` may be null.
  static ClassObject* create(const tTJSString& name, ClassObject* superclass = nullptr);

  const tTJSString& name() const { return name_; }
  ClassObject* superclass() const { return superclass_.get(); }
  MemberTable& members() { return members_; }
  const MemberTable& members() const { return members_; }

  // The member in this class or the nearest superclass that has it.
  const MemberTable::Entry* findMember(std::u16string_view name) const;
  const MemberTable::Entry* findMember(const tjs_char* name, tjs_uint32* hint) const;
  const MemberTable::Entry* findMember(const HashedName& name, tjs_uint32* hint) const;
  // This class's name or one of its superclasses' names.
  bool isOrExtends(std::u16string_view className) const;

  void addMethod(const tTJSString& name, NativeCallback callback, tjs_uint32 flags = 0);
  void addProperty(const tTJSString& name, NativeGetter getter, NativeSetter setter = {}, tjs_uint32 flags = 0);
  void addValue(const tTJSString& name, const tTJSVariant& value, tjs_uint32 flags = 0);

  // `new C(args)`: newInstance(this), then construct. One reference for the caller.
  virtual InstanceObject* createInstance(tjs_int numparams, tTJSVariant** param);
  // A bare instance whose class is `mostDerived`, of the C++ type the root class needs
  // (Array storage, native instances, ...). By default the superclass decides.
  virtual InstanceObject* newInstance(ClassObject* mostDerived);
  // Runs the constructor on a fresh instance: by default the member named like the class, if
  // any, called with the instance as `this`.
  virtual tjs_error construct(InstanceObject* instance, tjs_int numparams, tTJSVariant** param);

  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override;
  tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                        iTJSDispatch2* objthis) override;
  tjs_error removeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                         iTJSDispatch2* objthis) override;
  tjs_error listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) override;
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;
  // With no name: createInstance.
  tjs_error createNew(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2** result,
                      tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  // A class object is an instance of "Class" only.
  bool instanceOf(std::u16string_view className) const override;
  std::vector<tTJSString> classNames() const override;

 protected:
  ClassObject(const tTJSString& name, ClassObject* superclass);
  void onInvalidate() override;

 private:
  tTJSString name_;
  ObjectRef<ClassObject> superclass_;
  MemberTable members_;
};

class InstanceObject : public HostObject {
 public:
  // One reference for the caller. Normally made through ClassObject::newInstance.
  static InstanceObject* create(ClassObject* classObject);

  ClassObject* classObject() const { return class_.get(); }
  MemberTable& members() { return members_; }
  const MemberTable& members() const { return members_; }

  // Own members first, then the class chain (methods bound to `objthis`, properties run with it).
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
  tjs_error readMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                       iTJSDispatch2* objthis) override;
  tjs_error writeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, const tTJSVariant* param,
                        iTJSDispatch2* objthis) override;
  tjs_error removeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint,
                         iTJSDispatch2* objthis) override;
  // Own members only.
  tjs_error listMembers(tjs_uint32 flag, tTJSVariantClosure* callback, iTJSDispatch2* objthis) override;
  tjs_error getCount(tjs_int* result, const tjs_char* membername, tjs_uint32* hint, iTJSDispatch2* objthis) override;
  // Its class and every class it extends.
  bool instanceOf(std::u16string_view className) const override;
  std::vector<tTJSString> classNames() const override;

 protected:
  explicit InstanceObject(ClassObject* classObject);
  // Calls the class chain's "finalize", if any.
  void onInvalidate() override;

 private:
  ObjectRef<ClassObject> class_;
  MemberTable members_;
};

// Declares that objects of exactly this type are never properties (a read of the object itself
// answers TJS_E_NOTIMPL), so that reading a member holding one need not ask it. For a few types
// read all the time; declared before any script runs (static initialisation).
void declareNotAProperty(const std::type_info& type);

// Member access shared by class objects, instances and dictionaries: reads a stored value,
// running a property's getter (unless TJS_IGNOREPROP) with `objthis`; writes likewise.
// A stored object may be a property; anything else is copied out inline.
tjs_error readStoredObject(const tTJSVariant& stored, tjs_uint32 flag, tTJSVariant* result, iTJSDispatch2* objthis);
inline tjs_error readStoredValue(const tTJSVariant& stored, tjs_uint32 flag, tTJSVariant* result,
                                 iTJSDispatch2* objthis) {
  if (stored.Type() == tvtObject) return readStoredObject(stored, flag, result, objthis);
  if (result) *result = stored;
  return TJS_S_OK;
}
tjs_error writeStoredValue(MemberTable::Entry& entry, tjs_uint32 flag, const tTJSVariant& value,
                           iTJSDispatch2* objthis);
// Calls callback(flags, name, value) for each entry until a result converts to false.
tjs_error enumerateMembers(const MemberTable& members, tjs_uint32 flag, const tTJSVariantClosure& callback,
                           iTJSDispatch2* objthis);

}  // namespace host
