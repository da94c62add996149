// Dictionaries, member lookup through class objects, enumeration, instance tests and
// invalidation order of host objects.
#include "host_test_support.h"

namespace host {
namespace {

using testing::callMember;
using testing::readMember;
using testing::text;
using testing::writeMember;

// Fixture for every test in this file; each test holds its objects in ObjectRef so every reference
// it took is released when the test's scope ends.
class ObjectModelTest : public testing::LeakCheckedTest {};

// Wraps a callback in a NativeFunction. As with every create() call in these tests, adopt takes
// the reference that create hands back instead of adding another, so the returned ObjectRef is its
// owner.
ObjectRef<NativeFunction> function(NativeCallback callback) {
  return ObjectRef<NativeFunction>::adopt(NativeFunction::create(std::move(callback)));
}

// Replacing a value keeps the member's place: b=1, a=2, b=3, c=4, then removing a leaves the order
// b, c, which enumeration prints as "b3c4". A plain read of a missing name succeeds and yields
// void. With TJS_MEMBERMUSTEXIST, the same read fails.
TEST_F(ObjectModelTest, DictionaryMembersKeepInsertionOrder) {
  ObjectRef<DictionaryObject> d = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  writeMember(d.get(), u"b", tTVInteger{1});
  writeMember(d.get(), u"a", tTVInteger{2});
  writeMember(d.get(), u"b", tTVInteger{3});  // replacing keeps the place
  writeMember(d.get(), u"c", tTVInteger{4});
  EXPECT_EQ(d->removeMember(0, u"a", nullptr, d.get()), TJS_S_OK);
  // The first removal succeeds. The second finds nothing, so removing twice is told apart by the
  // result code.
  EXPECT_EQ(d->removeMember(0, u"a", nullptr, d.get()), TJS_E_MEMBERNOTFOUND);
  std::u16string order;
  // forEach visits entries in table order. Each entry adds its name and then its value's text, so
  // b holding 3 contributes "b3".
  d->members().forEach([&](const MemberTable::Entry& e) {
    order += e.name.view();
    order += text(e.value);
  });
  EXPECT_EQ(order, u"b3c4");
  // Set to 7 first so that IsVoid proves the read overwrote the result rather than leaving it
  // untouched.
  tTJSVariant missing(tTVInteger{7});
  EXPECT_EQ(d->readMember(0, u"zz", nullptr, &missing, d.get()), TJS_S_OK);
  EXPECT_TRUE(missing.IsVoid());
  EXPECT_EQ(d->readMember(TJS_MEMBERMUSTEXIST, u"zz", nullptr, &missing, d.get()), TJS_E_MEMBERNOTFOUND);
  tjs_int count = 0;
  // Counts only the two members left after a was removed.
  EXPECT_EQ(d->getCount(&count, nullptr, nullptr, d.get()), TJS_S_OK);
  EXPECT_EQ(count, 2);
}

// assign with a trailing 0 merges into the existing members (old plus x gives 2). Without that
// argument it replaces them (only x remains). An Array argument is read as alternating keys and
// values, and it also replaces: x is gone and only k1 and k2 remain.
TEST_F(ObjectModelTest, DictionaryAssignCopiesOrMergesAndReadsPairArrays) {
  ObjectRef<DictionaryObject> d = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  ObjectRef<DictionaryObject> source = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  writeMember(d.get(), u"old", tTVInteger{1});
  writeMember(source.get(), u"x", u"y");
  callMember(d.get(), u"assign", {source.get(), tTVInteger{0}});
  EXPECT_EQ(d->members().size(), 2u);
  callMember(d.get(), u"assign", {source.get()});
  EXPECT_EQ(d->members().size(), 1u);
  ObjectRef<ArrayObject> pairs = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  // Five items make two pairs, k1/v1 and k2/v2. The unpaired "odd" adds no member, which the size
  // check of 2 confirms.
  for (const char16_t* item : {u"k1", u"v1", u"k2", u"v2", u"odd"}) pairs->add(item);
  callMember(d.get(), u"assign", {pairs.get()});
  EXPECT_EQ(text(readMember(d.get(), u"k2")), u"v2");
  EXPECT_EQ(d->members().size(), 2u);
  // clear is reached as a script-visible method through callMember, the same way as assign.
  callMember(d.get(), u"clear");
  EXPECT_TRUE(d->members().empty());
}

// Lookup falls back from an instance to its class object. A function written to arrayClass() after
// the array exists is found through the array and called with the array as self. It stops being
// found once it is removed from the class.
TEST_F(ObjectModelTest, InstancesFindMissingMembersInTheirClassWithThemselvesAsThis) {
  ObjectRef<ArrayObject> array = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  array->add(tTVInteger{5});
  // A plug-in adds a method to Array after start.
  iTJSDispatch2* seenThis = nullptr;
  // Captures self so the test can check which object the call received. It reads element 0 through
  // asArray, so it presumes self is an Array.
  ObjectRef<NativeFunction> first = function([&](tTJSVariant* result, tjs_int, tTJSVariant**, iTJSDispatch2* self) {
    seenThis = self;
    *result = asArray(self)->elements()[0];
    return TJS_S_OK;
  });
  // Written to the class object only; the instance is reached solely through the class-object
  // fallback.
  writeMember(arrayClass(), u"first", tTJSVariant(first.get()));
  EXPECT_EQ(callMember(array.get(), u"first").AsInteger(), 5);
  EXPECT_EQ(seenThis, array.get());
  // Read as a value, the method comes bound to the instance.
  tTJSVariant bound = readMember(array.get(), u"first");
  // Reading the method as a value yields a closure whose this-object is the array it was read
  // through.
  EXPECT_EQ(bound.AsObjectThisNoAddRef(), array.get());
  EXPECT_EQ(arrayClass()->removeMember(0, u"first", nullptr, arrayClass()), TJS_S_OK);
  // With the member gone from the class, the instance has nowhere left to find it, so invoking it
  // reports TJS_E_MEMBERNOTFOUND.
  EXPECT_EQ(array->invokeMember(0, u"first", nullptr, nullptr, 0, nullptr, array.get()), TJS_E_MEMBERNOTFOUND);
}

// A closure carries its own this-object. callClosure is given dictionaryClass() as the caller's
// this, yet the function sees d, because the closure binds d.
TEST_F(ObjectModelTest, AClosureCallsWithItsOwnThis) {
  // (Dictionary.keys incontextof d)(): a static member of the class, called on another object.
  ObjectRef<DictionaryObject> d = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  ObjectRef<NativeFunction> whoAmI = function([&](tTJSVariant* result, tjs_int, tTJSVariant**, iTJSDispatch2* self) {
    *result = tTVInteger{self == d.get()};
    return TJS_S_OK;
  });
  // Two-argument form: whoAmI is the function and d is the bound this-object.
  tTJSVariant closure(whoAmI.get(), d.get());
  tTJSVariant result;
  EXPECT_EQ(callClosure(closure.AsObjectClosureNoAddRef(), &result, 0, nullptr, dictionaryClass()), TJS_S_OK);
  // 1 means self was d, not the dictionaryClass() passed at the call.
  EXPECT_EQ(result.AsInteger(), 1);
}

// A null member name means calling the object itself. A dictionary, an array and the Array class
// object all refuse this with TJS_E_NOTIMPL.
TEST_F(ObjectModelTest, CallingSomethingNotCallableIsNotImplemented) {
  ObjectRef<DictionaryObject> d = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  ObjectRef<ArrayObject> a = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  for (iTJSDispatch2* object : {static_cast<iTJSDispatch2*>(d.get()), static_cast<iTJSDispatch2*>(a.get()),
                                static_cast<iTJSDispatch2*>(arrayClass())})
    EXPECT_EQ(object->invokeMember(0, nullptr, nullptr, nullptr, 0, nullptr, object), TJS_E_NOTIMPL);
}

// testInstanceOf checks names of classes. A class object counts only as Class, not as its own name
// or Function. An instance counts as its class and its base, but not as Class or Object. Built-in
// objects count only as their own kind.
TEST_F(ObjectModelTest, InstanceTestsAndClassInstanceInfo) {
  ObjectRef<ClassObject> base = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Base")));
  ObjectRef<ClassObject> derived =
      ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Derived"), base.get()));
  // A no-argument instance of Derived, whose base is Base.
  ObjectRef<InstanceObject> instance = ObjectRef<InstanceObject>::adopt(derived->createInstance(0, nullptr));
  ObjectRef<ArrayObject> array = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  ObjectRef<DictionaryObject> dictionary = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  ObjectRef<NativeFunction> fn =
      function([](tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) { return TJS_S_OK; });
  // A property with neither getter nor setter, needed here only as an object of kind Property.
  ObjectRef<NativeProperty> property = ObjectRef<NativeProperty>::adopt(NativeProperty::create({}, {}));
  struct Case {
    iTJSDispatch2* object;
    std::vector<const char16_t*> yes;
    std::vector<const char16_t*> no;
  } cases[] = {
      {derived.get(), {u"Class"}, {u"Derived", u"Function"}},
      {instance.get(), {u"Derived", u"Base"}, {u"Class", u"Object"}},
      {array.get(), {u"Array"}, {u"Dictionary", u"Class"}},
      {dictionary.get(), {u"Dictionary"}, {u"Array"}},
      {fn.get(), {u"Function"}, {u"Property"}},
      {property.get(), {u"Property"}, {u"Function"}},
  };
  // Every listed name must give TJS_S_TRUE and every unlisted one TJS_S_FALSE, never an error
  // code.
  for (const Case& c : cases) {
    for (const char16_t* name : c.yes)
      EXPECT_EQ(c.object->testInstanceOf(0, nullptr, nullptr, name, c.object), TJS_S_TRUE);
    for (const char16_t* name : c.no)
      EXPECT_EQ(c.object->testInstanceOf(0, nullptr, nullptr, name, c.object), TJS_S_FALSE);
  }
  tTJSVariant name;
  // With TJS_CII_GET, index 0 gives the most derived class name.
  ASSERT_EQ(instance->ClassInstanceInfo(TJS_CII_GET, 0, &name), TJS_S_OK);
  EXPECT_EQ(text(name), u"Derived");
  // Index 1 steps to the base class.
  ASSERT_EQ(instance->ClassInstanceInfo(TJS_CII_GET, 1, &name), TJS_S_OK);
  EXPECT_EQ(text(name), u"Base");
  // Index 2 is past the two-class chain, so the call fails.
  EXPECT_EQ(instance->ClassInstanceInfo(TJS_CII_GET, 2, &name), TJS_E_FAIL);
}

// listMembers calls the callback with three arguments: the member's flags, its name and its value.
// A member written with TJS_HIDDENMEMBER is still listed, with that flag shown as a number. A
// property is read through its getter (42) unless TJS_IGNOREPROP is given, in which case the
// property object itself is passed. Enumeration stops as soon as the callback returns false.
TEST_F(ObjectModelTest, ListMembersPassesFlagsNamesValuesAndStopsOnFalse) {
  ObjectRef<DictionaryObject> d = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  ObjectRef<NativeProperty> answer = ObjectRef<NativeProperty>::adopt(NativeProperty::create(
      [](tTJSVariant* result, iTJSDispatch2*) {
        *result = tTVInteger{42};
        return TJS_S_OK;
      },
      {}));
  tTJSVariant hidden(tTVInteger{1});
  // Written with the object's own writeMember rather than the helper, so the hidden flag is stored
  // with the member.
  d->writeMember(TJS_HIDDENMEMBER, u"h", nullptr, &hidden, d.get());
  writeMember(d.get(), u"p", tTJSVariant(answer.get()));
  writeMember(d.get(), u"last", tTVInteger{3});
  // stopAfter sets the call on which the callback first returns false. With 2, call one returns
  // 1<2 (true) and call two returns 2<2 (false), so only h and p are seen.
  auto enumerate = [&](tjs_uint32 flag, int stopAfter) {
    std::u16string seen;
    int calls = 0;
    ObjectRef<NativeFunction> callback = function([&](tTJSVariant* result, tjs_int n, tTJSVariant** p, iTJSDispatch2*) {
      EXPECT_EQ(n, 3);
      seen +=
          text(*p[0]) + u":" + text(*p[1]) + u"=" + (p[2]->Type() == tvtObject ? u"<property>" : text(*p[2])) + u" ";
      *result = tTVInteger{++calls < stopAfter};
      return TJS_S_OK;
    });
    // A closure without a this-object; the callback ignores self in any case.
    tTJSVariantClosure closure{callback.get(), nullptr};
    EXPECT_EQ(d->listMembers(flag, &closure, d.get()), TJS_S_OK);
    return seen;
  };
  // Members come in insertion order: h, p, last.
  EXPECT_EQ(enumerate(0, 10), u"4096:h=1 0:p=42 0:last=3 ");
  EXPECT_EQ(enumerate(TJS_IGNOREPROP, 10), u"4096:h=1 0:p=<property> 0:last=3 ");
  EXPECT_EQ(enumerate(0, 2), u"4096:h=1 0:p=42 ");
}

// A class property runs against the instance it is read through. The getter turns x=21 into 42,
// and writing 10 stores x=5. A property given only a getter refuses writes with
// TJS_E_ACCESSDENYED.
TEST_F(ObjectModelTest, PropertiesRunWithTheInstanceAndReadOnlyOnesRefuseWrites) {
  ObjectRef<ClassObject> cls = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Box")));
  cls->addProperty(
      tTJSString(u"twice"),
      [](tTJSVariant* result, iTJSDispatch2* self) {
        *result = tTVInteger{readMember(self, u"x").AsInteger() * 2};
        return TJS_S_OK;
      },
      [](const tTJSVariant& value, iTJSDispatch2* self) {
        writeMember(self, u"x", tTVInteger{value.AsInteger() / 2});
        return TJS_S_OK;
      });
  // Only a getter is passed, which makes fixed read-only.
  cls->addProperty(tTJSString(u"fixed"), [](tTJSVariant* result, iTJSDispatch2*) {
    *result = tTVInteger{1};
    return TJS_S_OK;
  });
  ObjectRef<InstanceObject> box = ObjectRef<InstanceObject>::adopt(cls->createInstance(0, nullptr));
  writeMember(box.get(), u"x", tTVInteger{21});
  EXPECT_EQ(readMember(box.get(), u"twice").AsInteger(), 42);
  writeMember(box.get(), u"twice", tTVInteger{10});
  EXPECT_EQ(readMember(box.get(), u"x").AsInteger(), 5);
  tTJSVariant value(tTVInteger{2});
  EXPECT_EQ(box->writeMember(0, u"fixed", nullptr, &value, box.get()), TJS_E_ACCESSDENYED);
  EXPECT_EQ(box->members().find(u"twice"), nullptr);  // the setter ran; no own member appeared
}

// finalize runs exactly once, either at the last Release or at invalidate. A Release after
// invalidate does not run it again. An invalidated object reports itself as not valid and refuses
// member reads with TJS_E_INVALIDOBJECT.
TEST_F(ObjectModelTest, FinalizeRunsOnceAtInvalidationOrLastRelease) {
  ObjectRef<ClassObject> cls = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Tracked")));
  int finalized = 0;
  cls->addMethod(tTJSString(u"finalize"), [&](tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2* self) {
    ++finalized;
    // A finalizer that takes and drops a reference must not destroy the object under itself.
    self->AddRef();
    self->Release();
    return TJS_S_OK;
  });
  // A raw pointer rather than an ObjectRef, so this single Release is known to drop the last
  // reference.
  InstanceObject* first = cls->createInstance(0, nullptr);
  first->Release();
  EXPECT_EQ(finalized, 1);
  InstanceObject* second = cls->createInstance(0, nullptr);
  // Invalidated while the creation reference is still held, so finalize runs here and not at a
  // later release.
  EXPECT_EQ(second->invalidate(0, nullptr, nullptr, second), TJS_S_OK);
  EXPECT_EQ(finalized, 2);
  EXPECT_EQ(second->isValidObject(0, nullptr, nullptr, second), TJS_S_FALSE);
  tTJSVariant value;
  EXPECT_EQ(second->readMember(0, u"x", nullptr, &value, second), TJS_E_INVALIDOBJECT);
  // Drops the last reference; the counter must stay at 2.
  second->Release();
  EXPECT_EQ(finalized, 2);
}

// applyOperation reads the member, applies the operation with the operand, writes the value back,
// and copies the new value to result when one is given. For example, 5 with MUL 3 gives 15. INC
// then needs no operand and leaves 16.
TEST_F(ObjectModelTest, ApplyOperationReadsModifiesAndWrites) {
  ObjectRef<DictionaryObject> d = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  writeMember(d.get(), u"n", tTVInteger{5});
  tTJSVariant three(tTVInteger{3}), result;
  EXPECT_EQ(d->applyOperation(TJS_OP_MUL, u"n", nullptr, &result, &three, d.get()), TJS_S_OK);
  EXPECT_EQ(result.AsInteger(), 15);
  EXPECT_EQ(d->applyOperation(TJS_OP_INC, u"n", nullptr, nullptr, nullptr, d.get()), TJS_S_OK);
  EXPECT_EQ(readMember(d.get(), u"n").AsInteger(), 16);
  // 0 names no operation, so the call is rejected even though an operand is present.
  EXPECT_EQ(d->applyOperation(0, u"n", nullptr, nullptr, &three, d.get()), TJS_E_INVALIDPARAM);
  // ADD needs an operand. Without one, applyOperation returns TJS_E_INVALIDPARAM, whereas
  // doVariantOperation in the variant tests throws in the same situation.
  EXPECT_EQ(d->applyOperation(TJS_OP_ADD, u"n", nullptr, nullptr, nullptr, d.get()), TJS_E_INVALIDPARAM);
}

}  // namespace
}  // namespace host
