// Native classes as a plug-in builds them through the exported functions: construction order,
// dispatch to callbacks, static members, result codes, and the end of an instance's life.
#include <string>

#include "abi/native_class.h"
#include "host/exports.h"
#include "host_test_support.h"

namespace host {
namespace {

using testing::callMember;
using testing::readMember;
using testing::writeMember;

// Callbacks append to events in call order, and SetUp clears it; classId is filled by
// buildCounterClass and is used by counterOf to find the native instance.
std::string events;
tjs_int32 classId = 0;

// The native instance: constructInstance takes its starting value from the first argument, and
// destroyInstance ends its own life.
class Counter final : public iTJSNativeInstance {
 public:
  tjs_error constructInstance(tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) override {
    events += "construct ";
    if (numparams > 0) value = param[0]->AsInteger();
    // A negative starting value makes construction fail with TJS_E_INVALIDPARAM.
    return value < 0 ? TJS_E_INVALIDPARAM : TJS_S_OK;
  }
  void invalidateObject() override { events += "invalidate "; }
  void destroyInstance() override {
    events += "destroy ";
    // The host calls destroyInstance at the end of the object's life, and the Counter must not be
    // touched after this.
    delete this;
  }
  tTVInteger value = 0;
};

template <typename Fn>
Fn hostFunction(const char* signature) {
  // Unlike exported() in the exporter test, a missing signature is reported here before the
  // pointer is used.
  void* address = findExportedFunction(signature);
  EXPECT_NE(address, nullptr) << signature;
  return reinterpret_cast<Fn>(address);
}

Counter* counterOf(iTJSDispatch2* self) {
  iTJSNativeInstance* instance = nullptr;
  // A null self or a negative result from queryNativeInstance yields nullptr, which the callbacks
  // turn into TJS_E_NATIVECLASSCRASH.
  if (!self || self->queryNativeInstance(TJS_NIS_GETINSTANCE, classId, &instance) < 0) return nullptr;
  return static_cast<Counter*>(instance);
}

tjs_error constructorCallback(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2* self) {
  // Records whether the native instance is already attached when the script-level constructor
  // runs.
  events += counterOf(self) ? "constructor " : "constructor-without-instance ";
  return TJS_S_OK;
}

tjs_error incrementCallback(tTJSVariant* result, tjs_int numparams, tTJSVariant**, iTJSDispatch2* self) {
  Counter* counter = counterOf(self);
  if (!counter) return TJS_E_NATIVECLASSCRASH;
  // More than one argument is refused; result may be null when the caller discards the value.
  if (numparams > 1) return TJS_E_BADPARAMCOUNT;
  ++counter->value;
  if (result) *result = counter->value;
  return TJS_S_OK;
}

tjs_error finalizeCallback(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) {
  events += "finalize ";
  return TJS_S_OK;
}

tjs_error versionCallback(tTJSVariant* result, tjs_int, tTJSVariant**, iTJSDispatch2*) {
  if (result) *result = tTVInteger{3};
  return TJS_S_OK;
}

tjs_error valueGetter(tTJSVariant* result, iTJSDispatch2* self) {
  Counter* counter = counterOf(self);
  if (!counter) return TJS_E_NATIVECLASSCRASH;
  *result = counter->value;
  return TJS_S_OK;
}

iTJSNativeInstance* makeCounter() {
  events += "factory ";
  return new Counter();
}

// Builds class "Counter" exactly the way a plug-in does; one reference for the caller.
iTJSDispatch2* buildCounterClass() {
  auto createClass = hostFunction<tTJSNativeClassForPlugin* (*)(const tTJSString*, tTJSCreateNativeInstance)>(
      "tTJSNativeClassForPlugin * ::TJSCreateNativeClassForPlugin(const ttstr &,tTJSCreateNativeInstance)");
  auto registerName =
      hostFunction<tjs_int32 (*)(const tjs_char*)>("tjs_int32 ::TJSRegisterNativeClass(const tjs_char *)");
  auto setId = hostFunction<void (*)(tTJSNativeClass*, tjs_int32)>(
      "void ::TJSNativeClassSetClassID(tTJSNativeClass *,tjs_int32)");
  auto makeConstructor = hostFunction<tTJSNativeClassMethod* (*)(tTJSNativeClassMethodCallback)>(
      "tTJSNativeClassMethod * ::TJSCreateNativeClassConstructor(tTJSNativeClassMethodCallback)");
  auto makeMethod = hostFunction<tTJSNativeClassMethod* (*)(tTJSNativeClassMethodCallback)>(
      "tTJSNativeClassMethod * ::TJSCreateNativeClassMethod(tTJSNativeClassMethodCallback)");
  auto makeProperty = hostFunction<tTJSNativeClassProperty* (*)(tTJSNativeClassPropertyGetCallback,
                                                                tTJSNativeClassPropertySetCallback)>(
      "tTJSNativeClassProperty * ::TJSCreateNativeClassProperty(tTJSNativeClassPropertyGetCallback,"
      "tTJSNativeClassPropertySetCallback)");
  auto registerMember = hostFunction<void (*)(tTJSNativeClass*, const tjs_char*, iTJSDispatch2*, const tjs_char*,
                                              tTJSNativeInstanceType, tjs_uint32)>(
      "void ::TJSNativeClassRegisterNCM(tTJSNativeClass *,const tjs_char *,iTJSDispatch2 *,const tjs_char *,"
      "tTJSNativeInstanceType,tjs_uint32)");

  tTJSString name(u"Counter");
  // const ttstr& parameters travel as pointers under the calling rule, hence &name.
  tTJSNativeClassForPlugin* cls = createClass(&name, makeCounter);
  classId = registerName(u"Counter");
  // Registering the same name a second time must give back the same id.
  EXPECT_EQ(registerName(u"Counter"), classId);
  setId(cls, classId);
  auto add = [&](const tjs_char* member, iTJSDispatch2* object, tTJSNativeInstanceType kind, tjs_uint32 flags) {
    registerMember(cls, member, object, u"Counter", kind, flags);
    // Each member object comes with one reference for this function; once registerMember has taken
    // the class's own, this one is dropped.
    object->Release();  // the class holds its own reference
  };
  add(u"Counter", makeConstructor(constructorCallback), nitMethod, 0);
  add(u"finalize", makeMethod(finalizeCallback), nitMethod, 0);
  add(u"increment", makeMethod(incrementCallback), nitMethod, 0);
  // TJS_STATICMEMBER makes version callable on the class itself as well as on instances.
  add(u"version", makeMethod(versionCallback), nitMethod, TJS_STATICMEMBER);
  add(u"value", makeProperty(valueGetter, nullptr), nitProperty, 0);
  return cls;
}

class NativeClassTest : public testing::LeakCheckedTest {
 protected:
  // The baseline is taken before the class is built, so TearDown must release cls before the leak
  // check compares counts.
  void SetUp() override {
    LeakCheckedTest::SetUp();
    events.clear();
    cls = ObjectRef<iTJSDispatch2>::adopt(buildCounterClass());
  }
  void TearDown() override {
    cls.reset();
    LeakCheckedTest::TearDown();
  }
  ObjectRef<iTJSDispatch2> newCounter(std::initializer_list<tTJSVariant> args) {
    std::vector<tTJSVariant> values(args);
    std::vector<tTJSVariant*> params;
    for (tTJSVariant& v : values) params.push_back(&v);
    iTJSDispatch2* instance = nullptr;
    // checkResult turns a negative result into a thrown ScriptError, which the failed-construction
    // test relies on; adopt takes over the reference that createNew returns.
    checkResult(
        cls->createNew(0, nullptr, nullptr, &instance, static_cast<tjs_int>(params.size()), params.data(), cls.get()));
    return ObjectRef<iTJSDispatch2>::adopt(instance);
  }

  ObjectRef<iTJSDispatch2> cls;
};

TEST_F(NativeClassTest, NewStoresTheNativeInstanceBeforeConstructingAndCallingTheConstructor) {
  ObjectRef<iTJSDispatch2> counter = newCounter({tTVInteger{10}});
  // The factory runs first, then constructInstance, and only then the constructor callback, which
  // by then finds the instance attached.
  EXPECT_EQ(events, "factory construct constructor ");
  EXPECT_EQ(counter->testInstanceOf(0, nullptr, nullptr, u"Counter", counter.get()), TJS_S_TRUE);
  // The class object itself answers as an instance of "Class".
  EXPECT_EQ(cls->testInstanceOf(0, nullptr, nullptr, u"Class", cls.get()), TJS_S_TRUE);
  tTJSVariant name;
  ASSERT_EQ(counter->ClassInstanceInfo(TJS_CII_GET, 0, &name), TJS_S_OK);
  EXPECT_EQ(testing::text(name), u"Counter");
}

TEST_F(NativeClassTest, MethodsPropertiesAndStaticMembersReachTheCallbacks) {
  ObjectRef<iTJSDispatch2> counter = newCounter({tTVInteger{1}});
  // Constructed with 1, so increment returns 2 and the property then reads 2.
  EXPECT_EQ(callMember(counter.get(), u"increment").AsInteger(), 2);
  EXPECT_EQ(readMember(counter.get(), u"value").AsInteger(), 2);
  EXPECT_EQ(callMember(cls.get(), u"version").AsInteger(), 3);
  // The static member reaches the same callback through an instance.
  EXPECT_EQ(callMember(counter.get(), u"version").AsInteger(), 3);
}

TEST_F(NativeClassTest, NegativeCallbackResultsBecomeClearErrors) {
  ObjectRef<iTJSDispatch2> counter = newCounter({});
  tTJSVariant one(tTVInteger{1});
  tTJSVariant* two[] = {&one, &one};
  struct Case {
    tjs_error result;
    const char16_t* message;
  } cases[] = {
      {counter->invokeMember(0, u"nothing", nullptr, nullptr, 0, nullptr, counter.get()),
       u"member \"nothing\" not found"},
      {counter->invokeMember(0, u"increment", nullptr, nullptr, 2, two, counter.get()),
       u"wrong number of arguments for \"increment\""},
      {counter->writeMember(0, u"value", nullptr, &one, counter.get()), u"property \"value\" is read-only"},
      {cls->invokeMember(0, u"increment", nullptr, nullptr, 0, nullptr, cls.get()),
       u"no native instance of the expected class for \"increment\""},
  };
  // Parallel to cases: the name each result message is built with.
  const char16_t* names[] = {u"nothing", u"increment", u"value", u"increment"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Every one of these calls must fail with a negative result before its message is checked.
    ASSERT_LT(cases[i].result, 0);
    EXPECT_EQ(resultMessage(cases[i].result, tTJSString(names[i])).view(), cases[i].message);
  }
  EXPECT_EQ(resultMessage(TJS_E_NOTIMPL, tTJSString()).view(), u"operation not implemented");
  EXPECT_EQ(resultMessage(TJS_E_INVALIDPARAM, tTJSString(u"f")).view(), u"invalid parameter for \"f\"");
}

TEST_F(NativeClassTest, LastReleaseFinalizesInvalidatesThenDestroys) {
  ObjectRef<iTJSDispatch2> counter = newCounter({});
  events.clear();
  counter.reset();
  // The last release runs the script finalize, then invalidateObject, then destroyInstance.
  EXPECT_EQ(events, "finalize invalidate destroy ");
}

TEST_F(NativeClassTest, InvalidationComesFirstAndDestructionWaitsForTheLastReference) {
  ObjectRef<iTJSDispatch2> counter = newCounter({});
  events.clear();
  // An explicit invalidate runs finalize and invalidateObject at once; destroyInstance waits for
  // the last reference.
  EXPECT_EQ(counter->invalidate(0, nullptr, nullptr, counter.get()), TJS_S_OK);
  EXPECT_EQ(events, "finalize invalidate ");
  counter.reset();
  EXPECT_EQ(events, "finalize invalidate destroy ");
}

TEST_F(NativeClassTest, AFailedConstructionStillDestroysTheNativeInstance) {
  EXPECT_THROW(newCounter({tTVInteger{-1}}), ScriptError);
  // A -1 makes constructInstance fail, so the constructor callback never runs, yet cleanup still
  // finalizes, invalidates and destroys the instance.
  EXPECT_EQ(events, "factory construct finalize invalidate destroy ");
}

TEST_F(NativeClassTest, SubclassInstancesGetTheNativeInstanceAndConstructThroughTheBaseConstructor) {
  // asHostObject gives the host object behind the dispatch interface; it must be a ClassObject for
  // a subclass to be built on it.
  ClassObject* base = dynamic_cast<ClassObject*>(asHostObject(cls.get()));
  ASSERT_NE(base, nullptr);
  ObjectRef<ClassObject> sub = ObjectRef<ClassObject>::adopt(ClassObject::create(tTJSString(u"Sub"), base));
  ObjectRef<InstanceObject> instance = ObjectRef<InstanceObject>::adopt(sub->createInstance(0, nullptr));
  // Creating a Sub instance calls the factory, but construction waits for an explicit
  // base-constructor call.
  EXPECT_EQ(events, "factory ");  // Sub has no constructor of its own that calls the base one
  // The unconstructed Counter starts at 0, so the first increment returns 1.
  EXPECT_EQ(callMember(instance.get(), u"increment").AsInteger(), 1);
  callMember(instance.get(), u"Counter", {tTVInteger{7}});  // super.Counter(7)
  EXPECT_EQ(events, "factory construct constructor ");
  // Calling the base constructor member constructed the instance with 7.
  EXPECT_EQ(readMember(instance.get(), u"value").AsInteger(), 7);
  EXPECT_TRUE(instance->instanceOf(u"Counter"));
}

}  // namespace
}  // namespace host
