// Array: methods as scripts and plug-ins call them, count, indexed access, assign, sort.
#include "host_test_support.h"

namespace host {
namespace {

using testing::callMember;
using testing::readMember;
using testing::text;
using testing::writeMember;

// Tests ArrayObject through the member calls scripts make (callMember, readMember, writeMember)
// and through its native indexed-access and count entry points. SetUp gives each test a fresh
// array, and TearDown releases it before LeakCheckedTest::TearDown runs, so nothing the test
// created is still held then. Results are read back as text through the array's own join with ",",
// so void elements show as empty items.
class ArrayTest : public testing::LeakCheckedTest {
 protected:
  void SetUp() override {
    LeakCheckedTest::SetUp();
    array = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  }
  void TearDown() override {
    array.reset();
    LeakCheckedTest::TearDown();
  }
  void fill(std::initializer_list<tTJSVariant> values) {
    for (const tTJSVariant& value : values) array->add(value);
  }
  // Goes through the script-visible join, not the native elements, so the text shows what a script
  // would see.
  std::u16string joined() { return text(callMember(array.get(), u"join", {u","})); }

  ObjectRef<ArrayObject> array;
};

TEST_F(ArrayTest, MethodsChangeTheElementsAsExpected) {
  using Step = std::function<void(ArrayObject*)>;
  // after is the joined elements after the step, and result is the text of member "r", which is
  // empty when the step stores nothing there.
  struct Case {
    const char* name;
    Step step;
    std::u16string after;
    std::u16string result;
  } cases[] = {
      {"add", [](ArrayObject* a) { callMember(a, u"add", {tTVInteger{9}}); }, u"3,1,2,9", u""},
      {"push",
       [](ArrayObject* a) {
         callMember(a, u"push", {u"x", u"y"});
       },
       u"3,1,2,x,y", u""},
      {"pop", [](ArrayObject* a) { writeMember(a, u"r", callMember(a, u"pop")); }, u"3,1", u"2"},
      {"shift", [](ArrayObject* a) { writeMember(a, u"r", callMember(a, u"shift")); }, u"1,2", u"3"},
      {"unshift",
       [](ArrayObject* a) {
         callMember(a, u"unshift", {u"a", u"b"});
       },
       u"a,b,3,1,2", u""},
      {"insert",
       [](ArrayObject* a) {
         callMember(a, u"insert", {tTVInteger{1}, u"i"});
       },
       u"3,i,1,2", u""},
      {"insert at end",
       [](ArrayObject* a) {
         callMember(a, u"insert", {tTVInteger{3}, u"e"});
       },
       u"3,1,2,e", u""},
      {"erase", [](ArrayObject* a) { callMember(a, u"erase", {tTVInteger{0}}); }, u"1,2", u""},
      {"erase from end", [](ArrayObject* a) { callMember(a, u"erase", {tTVInteger{-1}}); }, u"3,1", u""},
      {"clear", [](ArrayObject* a) { callMember(a, u"clear"); }, u"", u""},
      {"reverse", [](ArrayObject* a) { callMember(a, u"reverse"); }, u"2,1,3", u""},
      {"sort", [](ArrayObject* a) { callMember(a, u"sort"); }, u"1,2,3", u""},
      {"sort descending", [](ArrayObject* a) { callMember(a, u"sort", {u"-"}); }, u"3,2,1", u""},
      {"count down", [](ArrayObject* a) { writeMember(a, u"count", tTVInteger{1}); }, u"3", u""},
      {"count up", [](ArrayObject* a) { writeMember(a, u"count", tTVInteger{4}); }, u"3,1,2,", u""},
      {"find", [](ArrayObject* a) { writeMember(a, u"r", callMember(a, u"find", {tTVInteger{2}})); }, u"3,1,2", u"2"},
      {"find misses text", [](ArrayObject* a) { writeMember(a, u"r", callMember(a, u"find", {u"2"})); }, u"3,1,2",
       u"-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Members are cleared too, so a stale "r" from the previous case cannot pass for this step's
    // result.
    array->elements().clear();
    array->members().clear();
    fill({tTVInteger{3}, tTVInteger{1}, tTVInteger{2}});
    c.step(array.get());
    EXPECT_EQ(joined(), c.after);
    EXPECT_EQ(text(readMember(array.get(), u"r")), c.result);
  }
}

TEST_F(ArrayTest, RemoveDropsEqualElementsOnceOrAll) {
  fill({tTVInteger{1}, u"1", tTVInteger{1}, tTVInteger{2}});
  // The second argument 0 limits removal to the first element equal in type and value, so the
  // integer 1 at index 0 goes and the string "1" stays.
  callMember(array.get(), u"remove", {tTVInteger{1}, tTVInteger{0}});
  EXPECT_EQ(joined(), u"1,1,2");  // only the first identical one (the string stays)
  // Without the second argument every remaining integer 1 is removed.
  callMember(array.get(), u"remove", {tTVInteger{1}});
  EXPECT_EQ(joined(), u"1,2");
  EXPECT_EQ(array->elements()[0].Type(), tvtString);
}

TEST_F(ArrayTest, OutOfRangeEditsRaiseAndLeaveTheArrayAlone) {
  fill({tTVInteger{1}});
  // Index 1 is past count 1, -2 reaches back further than the one element, insert at 3 is past the
  // count (inserting at the count is allowed), and a negative count is refused.
  EXPECT_THROW(callMember(array.get(), u"erase", {tTVInteger{1}}), ScriptError);
  EXPECT_THROW(callMember(array.get(), u"erase", {tTVInteger{-2}}), ScriptError);
  EXPECT_THROW(callMember(array.get(), u"insert", {tTVInteger{3}, tTVInteger{0}}), ScriptError);
  EXPECT_THROW(writeMember(array.get(), u"count", tTVInteger{-1}), ScriptError);
  try {  // a 64-bit index is named whole, not by its low 32 bits
    callMember(array.get(), u"erase", {tTVInteger{0x100000000}});
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.message().view(), u"Array.erase: index 4294967296 is out of range (count 1)");
  }
  EXPECT_EQ(joined(), u"1");
}

TEST_F(ArrayTest, IndexedAccess) {
  fill({u"a", u"b"});
  tTJSVariant value;
  // -1 reads the last element; an out-of-range read gives void and TJS_S_OK unless
  // TJS_MEMBERMUSTEXIST is passed.
  EXPECT_EQ(array->readIndexed(0, -1, &value, array.get()), TJS_S_OK);
  EXPECT_EQ(text(value), u"b");
  EXPECT_EQ(array->readIndexed(0, 5, &value, array.get()), TJS_S_OK);
  EXPECT_TRUE(value.IsVoid());
  EXPECT_EQ(array->readIndexed(TJS_MEMBERMUSTEXIST, 5, &value, array.get()), TJS_E_MEMBERNOTFOUND);
  tTJSVariant c(u"c");
  // Writing index 3 into two elements grows the array and leaves index 2 void.
  EXPECT_EQ(array->writeIndexed(0, 3, &c, array.get()), TJS_S_OK);  // grows
  EXPECT_EQ(joined(), u"a,b,,c");
  // -5 reaches past the four elements, so the write is refused and the count stays 4.
  EXPECT_EQ(array->writeIndexed(0, -5, &c, array.get()), TJS_E_INVALIDPARAM);
  EXPECT_EQ(readMember(array.get(), u"count").AsInteger(), 4);
  tjs_int count = 0;
  EXPECT_EQ(array->getCount(&count, nullptr, nullptr, array.get()), TJS_S_OK);
  EXPECT_EQ(count, 4);
}

TEST_F(ArrayTest, AssignCopiesArraysAndFlattensDictionariesInTheirOrder) {
  ObjectRef<DictionaryObject> dictionary = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  writeMember(dictionary.get(), u"z", tTVInteger{1});
  writeMember(dictionary.get(), u"a", u"two");
  // A dictionary becomes key, value pairs in the order they were written, z before a, not sorted.
  callMember(array.get(), u"assign", {dictionary.get()});
  EXPECT_EQ(joined(), u"z,1,a,two");
  callMember(array.get(), u"assign", {array.get()});  // from itself
  EXPECT_EQ(joined(), u"z,1,a,two");
  ObjectRef<ArrayObject> other = ObjectRef<ArrayObject>::adopt(ArrayObject::create());
  other->add(u"only");
  // assign replaces the contents instead of appending.
  callMember(array.get(), u"assign", {other.get()});
  EXPECT_EQ(joined(), u"only");
}

TEST_F(ArrayTest, SortOrdersAndScriptComparisons) {
  struct Case {
    tTJSVariant order;
    std::u16string sorted;
  } cases[] = {
      {u"+", u"b,1,9,10"},  // a string against numbers compares as a number ("b" is 0)
      {u"0", u"b,1,9,10"}, {u"9", u"10,9,1,b"}, {u"a", u"1,10,9,b"}, {u"z", u"b,9,10,1"},
  };
  // "+" and "0" sort ascending by number, "9" descending by number, "a" ascending as strings and
  // "z" descending as strings.
  for (const Case& c : cases) {
    array->elements().clear();
    fill({tTVInteger{10}, tTVInteger{9}, u"b", tTVInteger{1}});
    callMember(array.get(), u"sort", {c.order});
    EXPECT_EQ(joined(), c.sorted) << testing::utf8(c.order);
  }
  // A comparison that contradicts itself and empties the array while sorting.
  array->elements().clear();
  // Forty values from (i * 7) % 13, so many repeat.
  for (tTVInteger i = 0; i < 40; ++i) array->add((i * 7) % 13);
  ArrayObject* target = array.get();
  // This comparator answers true only on every third call and clears the array on its fifth call.
  // The test requires only that sort returns and that the array then holds 40 elements.
  ObjectRef<NativeFunction> chaos = ObjectRef<NativeFunction>::adopt(
      NativeFunction::create([target, calls = 0](tTJSVariant* result, tjs_int, tTJSVariant**, iTJSDispatch2*) mutable {
        if (++calls == 5) target->elements().clear();
        *result = tTVInteger{calls % 3 == 0};
        return TJS_S_OK;
      }));
  callMember(array.get(), u"sort", {chaos.get()});
  EXPECT_EQ(array->count(), 40);
  // "?" names no sort order, so sort raises.
  EXPECT_THROW(callMember(array.get(), u"sort", {u"?"}), ScriptError);
}

TEST_F(ArrayTest, MethodsOnSomethingElseAnswerNoNativeInstance) {
  ObjectRef<DictionaryObject> dictionary = ObjectRef<DictionaryObject>::adopt(DictionaryObject::create());
  // add is read from the class object and called with an object that is not an array instance as
  // this.
  tTJSVariant add = readMember(arrayClass(), u"add");
  tTJSVariant value(tTVInteger{1});
  tTJSVariant* params[] = {&value};
  EXPECT_EQ(add.AsObjectNoAddRef()->invokeMember(0, nullptr, nullptr, nullptr, 1, params, dictionary.get()),
            TJS_E_NATIVECLASSCRASH);
  EXPECT_EQ(add.AsObjectNoAddRef()->invokeMember(0, nullptr, nullptr, nullptr, 1, params, arrayClass()),
            TJS_E_NATIVECLASSCRASH);
}

}  // namespace
}  // namespace host
