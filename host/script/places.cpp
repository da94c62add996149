// Reading, writing and deleting what an assignable expression names. Bare names follow TJS2:
// a member of `this` if it has one, else of the global object; a new one goes to `this`.
#include <array>
#include <string>

#include "host/runtime/array_object.h"
#include "host/runtime/dictionary_object.h"
#include "host/runtime/script_error.h"
#include "host/script/frame.h"
#include "host/script/primitive_members.h"

namespace host::script {
namespace {

// Wraps a name in double quotes for error messages, as in the not-defined, no-member-access and
// no-holder errors below.
tTJSString quoted(std::u16string_view name) { return tTJSString(u"\"") + tTJSString(name) + tTJSString(u"\""); }

// Raised by load when a bare name is found neither on `this` nor on the global object.
[[noreturn]] void notDefined(const std::u16string& name) { throwError(quoted(name) + tTJSString(u" is not defined")); }

// An index that the by-number operations take; other keys go by their text.
bool asIndex(const tTJSVariant& key, tjs_int& index) {
  tTVInteger value = 0;
  // Integers are taken as they are, but they must still fit in 32 bits (checked below); strings,
  // void and objects return false and are then used by their text.
  if (key.Type() == tvtInteger) {
    value = key.AsInteger();
  } else if (key.Type() == tvtReal) {
    const tTVReal real = key.AsReal();
    // A real counts only when it is whole and inside the tjs_int range: 3.0 gives 3, while 3.5 or
    // 1e10 returns false. NaN fails the range test because every comparison with NaN is false.
    if (!(real >= -2147483648.0 && real <= 2147483647.0) || real != static_cast<tTVReal>(static_cast<tjs_int>(real))) {
      return false;
    }
    value = static_cast<tjs_int>(real);
  } else {
    return false;
  }
  // Catches 64-bit integers, such as 4294967296, that would wrap if cast to tjs_int.
  if (value < INT32_MIN || value > INT32_MAX) return false;
  index = static_cast<tjs_int>(value);
  return true;
}

// A read's result code as an error: a denied read is a property without a getter.
template <typename Name>
void checkRead(tjs_error hr, const Name& name) {
  // Other codes, including success, are passed to checkNamed to turn into errors or let through.
  if (hr == TJS_E_ACCESSDENYED)
    throwError(tTJSString(u"property \"") + tTJSString(name) + tTJSString(u"\" is write-only"));
  checkNamed(hr, name);
}

// The object as a plain instance (the global object, script class instances, dictionaries),
// whose member access is InstanceObject's own; null for anything else.
InstanceObject* plainInstance(iTJSDispatch2* object) {
  // Addresses compared, as in exactly(): the host's own type_info objects are unique.
  const std::type_info* type = &typeid(*object);
  // Only these two exact types qualify; any other type, derived ones included, returns null and
  // keeps the access through its own virtual methods.
  if (type != &typeid(InstanceObject) && type != &typeid(DictionaryObject)) return nullptr;
  auto* instance = static_cast<InstanceObject*>(object);
  // An invalidated instance is not read from its table here; callers fall back to the general
  // member call.
  return instance->isValid() ? instance : nullptr;
}

// A member of `object` read as its readMember would: a plain instance's own member is read here,
// without the calls in between.
[[gnu::always_inline]] inline tjs_error readMemberOf(iTJSDispatch2* object, tjs_uint32 flag, const tTJSString& symbol,
                                                     std::uint32_t* hint, tTJSVariant& result, iTJSDispatch2* objthis) {
  // The fast path covers only a hit in the instance's own table. A miss, or any other object, goes
  // through readMember with the same flag, hint and objthis.
  if (InstanceObject* instance = plainInstance(object)) {
    if (const MemberTable::Entry* entry = instance->members().find(symbol.c_str(), hint))
      return readStoredValue(entry->value, flag, &result, objthis);
  }
  return object->readMember(flag, symbol.c_str(), hint, &result, objthis);
}

// A bare name's member of `owner`.
tjs_error readOwnerMember(iTJSDispatch2* owner, tjs_uint32 flag, const NameExpression& name, tTJSVariant& result) {
  // The owner is also objthis, so a property getter found on `this` or the global object runs with
  // that object as its `this`.
  return readMemberOf(owner, flag, name.symbol, &name.hint, result, owner);
}

// The same for writing a member that must exist (InstanceObject::writeMember).
tjs_error writeOwnerMember(iTJSDispatch2* owner, const NameExpression& name, const tTJSVariant& value) {
  // The write must find an existing member so that a miss returns TJS_E_MEMBERNOTFOUND. writeBare
  // can then try the global object before it creates the name on `this`.
  if (InstanceObject* instance = plainInstance(owner)) {
    if (MemberTable::Entry* entry = instance->members().find(name.symbol.c_str(), &name.hint))
      return writeStoredValue(*entry, TJS_MEMBERMUSTEXIST, value, owner);
  }
  return owner->writeMember(TJS_MEMBERMUSTEXIST, name.symbol.c_str(), &name.hint, &value, owner);
}

// A keyed write that creates the member when missing. A plain instance's own existing member is
// written here as InstanceObject::writeMember writes it, found by the hash the key keeps.
tjs_error writeKeyed(const MemberTarget& target, const tTJSVariantString* key, const tTJSVariant& value) {
  // A null key skips the fast path. The table lookup uses the hash the key string already carries,
  // with no hint cache.
  if (InstanceObject* instance = key ? plainInstance(target.object) : nullptr) {
    if (MemberTable::Entry* entry = instance->members().find(key->hashed()))
      return writeStoredValue(*entry, TJS_MEMBERENSURE, value, target.objthis);
  }
  return target.object->writeMember(TJS_MEMBERENSURE, key ? key->c_str() : u"", nullptr, &value, target.objthis);
}

}  // namespace

// Gives the object to call and the `this` to pass to it. A closure without its own ObjThis uses
// the object itself. Non-objects and null objects throw, naming the member and the value's type.
MemberTarget memberTargetOrError(const tTJSVariant& value, std::u16string_view name) {
  if (value.Type() != tvtObject) {
    throwError(tTJSString(u"cannot access member ") + quoted(name) + tTJSString(u" of ") +
               tTJSString(typeName(value.Type())));
  }
  const tTJSVariantClosure& closure = value.AsObjectClosureNoAddRef();
  if (!closure.Object) throwError(tTJSString(u"cannot access member ") + quoted(name) + tTJSString(u" of null"));
  return {closure.Object, closure.ObjThis ? closure.ObjThis : closure.Object};
}

tTJSString keyText(const tTJSVariant& key) {
  // Objects are rejected as keys; numbers and other values are turned into their text, so a key of
  // 1.5 names the member by that text.
  if (key.Type() == tvtObject) throwError(tTJSString(u"an object cannot be used as a member name"));
  return key.AsString();  // a string key shares its text
}

// Uncaptured locals live straight in the slot array. Captured ones live in shared cells so that
// closures see the same variable; a cell is made on first use.
tTJSVariant& FrameRunner::localVariable(const LocalVariable& local) {
  const auto slot = static_cast<std::size_t>(local.slot);
  if (!local.captured) return frame_.slots[slot];
  Cell& cell = frame_.cells[slot];
  if (!cell) cell = std::make_shared<tTJSVariant>();
  return *cell;
}

tTJSVariant& FrameRunner::upvalueVariable(int index) {
  const Cell& cell = frame_.callee->upvalue(index);
  // An invalidated function has lost its cells, so any access to a captured variable throws
  // instead of dereferencing null.
  if (!cell) throwError(tTJSString(u"the function's captured variables are gone (it was invalidated)"));
  return *cell;
}

// Tries `this` and then the global object, asking for an existing member so a miss moves on. Any
// other failure, such as a write-only property, throws. foundOn, when given, reports which owner
// held the name.
bool FrameRunner::readBare(const NameExpression& name, tjs_uint32 flag, tTJSVariant& result, iTJSDispatch2** foundOn) {
  for (iTJSDispatch2* owner : bareOwners()) {
    if (!owner) continue;
    const tjs_error hr = readOwnerMember(owner, flag | TJS_MEMBERMUSTEXIST, name, result);
    if (hr >= 0) {
      if (foundOn) *foundOn = owner;
      return true;
    }
    if (hr != TJS_E_MEMBERNOTFOUND) checkRead(hr, name.name);
  }
  return false;
}

tTJSVariant* FrameRunner::storedValueOf(const Expression& expression) {
  // Returns the storage itself without running any code. Besides plain locals, only bare names
  // found directly in the owner's own table qualify; anything else returns null.
  if (const LocalVariable* local = plainLocal(expression)) return &frame_.slots[static_cast<std::size_t>(local->slot)];
  if (expression.kind != ExpressionKind::Name) return nullptr;
  const auto& name = static_cast<const NameExpression&>(expression);
  if (name.binding.kind != BindingKind::Member) return nullptr;
  // Only the first owner is checked: a name that lives on the global object while `this` exists
  // yields null, and the caller takes its general path.
  iTJSDispatch2* owner = frame_.self ? frame_.self : global();
  InstanceObject* instance = owner ? plainInstance(owner) : nullptr;
  MemberTable::Entry* entry = instance ? instance->members().find(name.symbol.c_str(), &name.hint) : nullptr;
  return entry ? &entry->value : nullptr;
}

namespace {

bool isPlainOperand(const Expression& expression) {
  return expression.kind == ExpressionKind::Constant || plainLocal(expression);
}

// Evaluating it runs no script code and changes nothing (the value operations never call back
// into scripts). One operator deep, so that the check stays cheap and shallow.
bool runsNothing(const Expression& expression) {
  // Constants and plain locals only; a call, a member read or a deeper expression counts as
  // possibly running code.
  if (isPlainOperand(expression)) return true;
  if (expression.kind != ExpressionKind::Binary) return false;
  const auto& binary = static_cast<const BinaryExpression&>(expression);
  return isPlainOperand(*binary.left) && isPlainOperand(*binary.right);
}

}  // namespace

// A fast read of a[i] when a is a plain local or own member holding an exact ArrayObject. Any
// false return leaves the caller to read the element the usual way.
bool FrameRunner::readElementInPlace(const IndexExpression& index, tTJSVariant& value) {
  // The index is evaluated below while holder points into slot or member storage, and the method
  // may still return false afterwards. The index must therefore run no code that could move that
  // storage or have effects.
  if (!runsNothing(*index.index)) return false;
  const tTJSVariant* holder = storedValueOf(*index.object);
  if (!holder || holder->Type() != tvtObject || !holder->AsObjectNoAddRef()) return false;
  ArrayObject* array = exactly<ArrayObject>(holder->AsObjectNoAddRef());
  if (!array || !array->isValid()) return false;
  const tTJSVariant key = evaluate(*index.index);
  tjs_int number = 0;
  if (!asIndex(key, number)) return false;
  const tTJSVariant* element = array->storedElement(number);
  // Holes and object elements decline the fast path, so those cases always go through the general
  // read.
  if (!element || element->Type() == tvtObject) return false;
  value = *element;
  return true;
}

// `this` first, then the global object. When `this` is the global object, the second entry is null
// so it is not searched twice. With no `this`, only the global object is searched.
std::array<iTJSDispatch2*, 2> FrameRunner::bareOwners() const {
  iTJSDispatch2* globalObject = global();
  return {frame_.self, frame_.self == globalObject ? nullptr : globalObject};
}

// An existing member is written where it is found, `this` before the global object. A name found
// on neither is created by defineMember.
void FrameRunner::writeBare(const NameExpression& name, const tTJSVariant& value) {
  for (iTJSDispatch2* owner : bareOwners()) {
    if (!owner) continue;
    const tjs_error hr = writeOwnerMember(owner, name, value);
    if (hr >= 0) return;
    if (hr != TJS_E_MEMBERNOTFOUND) checkNamed(hr, name.name);
  }
  defineMember(name.name, value);
}

// Creates or overwrites the member on `this`, or on the global object when there is no `this`. It
// throws when neither exists.
void FrameRunner::defineMember(const std::u16string& name, const tTJSVariant& value) {
  iTJSDispatch2* owner = frame_.self ? frame_.self : global();
  if (!owner) throwError(tTJSString(u"no object to hold ") + quoted(name));
  checkNamed(owner->writeMember(TJS_MEMBERENSURE, name.c_str(), nullptr, &value, owner), name);
}

// Resolves an assignable expression once: its object and key are evaluated here, so a read
// followed by a write through the same Place does not evaluate them twice. Locals and upvalues
// only set the pointer to their storage.
Place FrameRunner::placeOf(const Expression& target) {
  Place place;
  switch (target.kind) {
    case ExpressionKind::Name: {
      const auto& name = static_cast<const NameExpression&>(target);
      switch (name.binding.kind) {
        case BindingKind::Local: place.variable = &localVariable(*name.binding.local); break;
        case BindingKind::Upvalue: place.variable = &upvalueVariable(name.binding.upvalue); break;
        case BindingKind::Callee: place.kind = Place::Kind::Callee; break;
        case BindingKind::Member:
          place.kind = Place::Kind::Bare;
          place.bare = &name;
          break;
      }
      return place;
    }
    case ExpressionKind::Member: {
      const auto& member = static_cast<const MemberExpression&>(target);
      place.kind = Place::Kind::Member;
      place.object = evaluate(*member.object);
      place.member = &member;
      return place;
    }
    case ExpressionKind::Index: {
      const auto& index = static_cast<const IndexExpression&>(target);
      place.kind = Place::Kind::Indexed;
      place.object = evaluate(*index.object);
      place.key = evaluate(*index.index);
      return place;
    }
    default: throwError(tTJSString(u"this expression cannot be assigned to"));
  }
}

// A missing bare name is an error, while a missing member or element reads as void.
tTJSVariant FrameRunner::load(Place& place, tjs_uint32 flag) {
  tTJSVariant value;
  if (!loadIfExists(place, value, flag)) {
    if (place.kind == Place::Kind::Bare) notDefined(place.bare->name);
    value.Clear();  // a missing member reads as void
  }
  return value;
}

bool readNamedMember(const tTJSVariant& object, const MemberExpression& member, tTJSVariant& value, tjs_uint32 flag) {
  // Non-object values first get their built-in members; readPrimitiveMember returning false falls
  // through to memberTarget.
  if (object.Type() != tvtObject && readPrimitiveMember(object, member.name, value)) return true;
  const MemberTarget target = memberTarget(object, member.name);  // throws for other non-objects
  const tjs_error hr =
      readMemberOf(target.object, flag | TJS_MEMBERMUSTEXIST, member.symbol, &member.hint, value, target.objthis);
  // The read must find the member, so a miss reports false rather than void; load decides what a
  // miss means.
  if (hr == TJS_E_MEMBERNOTFOUND) return false;
  checkRead(hr, member.name);
  return true;
}

bool FrameRunner::loadIfExists(Place& place, tTJSVariant& value, tjs_uint32 flag) {
  switch (place.kind) {
    case Place::Kind::Variable: value = *place.variable; return true;
    case Place::Kind::Callee: value = tTJSVariant(frame_.callee); return true;
    case Place::Kind::Bare: return readBare(*place.bare, flag, value);
    case Place::Kind::Member: return readNamedMember(place.object, *place.member, value, flag);
    case Place::Kind::Indexed: {
      tjs_int index = 0;
      // A key of 2 or 2.0 goes by number; any other key goes by its text.
      const bool byNumber = asIndex(place.key, index);
      // Values that are not objects try a built-in element, then a built-in member named by the
      // key's text. If neither exists, memberTarget throws.
      if (place.object.Type() != tvtObject) {
        if (byNumber && readPrimitiveIndex(place.object, index, value)) return true;
        const tTJSString name = keyText(place.key);
        if (readPrimitiveMember(place.object, name.view(), value)) return true;
        memberTarget(place.object, name.view());  // throws: the value has no members
      }
      if (byNumber) {
        // "[]" only names the access in memberTarget's error message when the value is not a
        // usable object.
        const MemberTarget target = memberTarget(place.object, u"[]");
        const tjs_error hr = target.object->readIndexed(flag | TJS_MEMBERMUSTEXIST, index, &value, target.objthis);
        if (hr == TJS_E_MEMBERNOTFOUND) return false;
        checkRead(hr, static_cast<tjs_int>(index));
        return true;
      }
      const tTJSString name = keyText(place.key);
      const MemberTarget target = memberTarget(place.object, name.view());
      const tjs_error hr =
          target.object->readMember(flag | TJS_MEMBERMUSTEXIST, name.c_str(), nullptr, &value, target.objthis);
      if (hr == TJS_E_MEMBERNOTFOUND) return false;
      checkRead(hr, name);
      return true;
    }
  }
  return false;
}

// Member and element writes use TJS_MEMBERENSURE and so create what is missing. Bare names go
// through writeBare's owner search.
void FrameRunner::store(Place& place, const tTJSVariant& value) {
  switch (place.kind) {
    case Place::Kind::Variable: *place.variable = value; return;
    case Place::Kind::Callee: throwError(tTJSString(u"a function cannot assign to its own name"));
    case Place::Kind::Bare: writeBare(*place.bare, value); return;
    case Place::Kind::Member: {
      const MemberExpression& member = *place.member;
      const MemberTarget target = memberTarget(place.object, member.name);
      checkNamed(
          target.object->writeMember(TJS_MEMBERENSURE, member.symbol.c_str(), &member.hint, &value, target.objthis),
          member.name);
      return;
    }
    case Place::Kind::Indexed: {
      tjs_int index = 0;
      // Integral keys, including whole reals such as 4.0, are written by number.
      if (asIndex(place.key, index)) {
        const MemberTarget target = memberTarget(place.object, u"[]");
        checkNamed(target.object->writeIndexed(TJS_MEMBERENSURE, index, &value, target.objthis),
                   static_cast<tjs_int>(index));
        return;
      }
      // String keys take writeKeyed, which can write an existing member of a plain instance found
      // by the string's stored hash.
      if (place.key.Type() == tvtString) {
        const tTJSVariantString* key = place.key.AsStringNoAddRef();
        const std::u16string_view name = key ? key->view() : std::u16string_view(u"");
        const MemberTarget target = memberTarget(place.object, name);
        checkNamed(writeKeyed(target, key, value), name);
        return;
      }
      // Any other key, such as 1.5 or void, is written under its text; an object key throws in
      // keyText.
      const tTJSString name = keyText(place.key);
      const MemberTarget target = memberTarget(place.object, name.view());
      checkNamed(target.object->writeMember(TJS_MEMBERENSURE, name.c_str(), nullptr, &value, target.objthis), name);
      return;
    }
  }
}

// Returns false when nothing was found to delete. Other failures throw, naming the member, or the
// index as text for numbered keys.
bool FrameRunner::remove(Place& place) {
  tjs_error hr = TJS_E_MEMBERNOTFOUND;
  tTJSString name;
  switch (place.kind) {
    case Place::Kind::Variable:
    case Place::Kind::Callee: throwError(tTJSString(u"a local variable cannot be deleted"));
    case Place::Kind::Bare: {
      name = tTJSString(place.bare->name);
      // Stops at the first owner whose result is not TJS_E_MEMBERNOTFOUND, so a name on `this` is
      // removed there and the global object is left untouched.
      for (iTJSDispatch2* owner : bareOwners()) {
        if (!owner) continue;
        hr = owner->removeMember(0, place.bare->symbol.c_str(), &place.bare->hint, owner);
        if (hr != TJS_E_MEMBERNOTFOUND) break;
      }
      break;
    }
    case Place::Kind::Member: {
      const MemberExpression& member = *place.member;
      name = tTJSString(member.name);
      const MemberTarget target = memberTarget(place.object, member.name);
      hr = target.object->removeMember(0, member.symbol.c_str(), &member.hint, target.objthis);
      break;
    }
    case Place::Kind::Indexed: {
      tjs_int index = 0;
      if (asIndex(place.key, index)) {
        name = tTJSString(static_cast<tjs_int>(index));
        const MemberTarget target = memberTarget(place.object, u"[]");
        hr = target.object->removeMemberByNum(0, index, target.objthis);
      } else {
        const tTJSString text = keyText(place.key);
        name = text;
        const MemberTarget target = memberTarget(place.object, text.view());
        hr = target.object->removeMember(0, text.c_str(), nullptr, target.objthis);
      }
      break;
    }
  }
  // Not found on every owner tried, or on the target object, means nothing was deleted.
  if (hr == TJS_E_MEMBERNOTFOUND) return false;
  checkResult(hr, name);
  return true;
}

}  // namespace host::script
