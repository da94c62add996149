// RegExp, Date, Math, Exception and Debug through their class objects, as scripts use them.
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "host/runtime/engine.h"
#include "host_test_support.h"

namespace host {
namespace {

using testing::callMember;
using testing::readMember;
using testing::text;

// Creates RegExp, Date and Exception objects and calls Math and Debug through their class objects,
// checking results the way a script would see them. make() turns an argument list into the array
// of variant pointers that createInstance takes. On POSIX, DateTest sets the process time zone to
// UTC before each of its tests, so Date's local fields are predictable, and restores the previous
// setting afterwards.
ObjectRef<InstanceObject> make(ClassObject* cls, std::initializer_list<tTJSVariant> args) {
  std::vector<tTJSVariant> values(args);
  std::vector<tTJSVariant*> params;
  for (tTJSVariant& value : values) params.push_back(&value);
  // params points into values, so values must not be resized once the pointers are taken; adopt
  // takes over the reference createInstance returns.
  return ObjectRef<InstanceObject>::adopt(cls->createInstance(static_cast<tjs_int>(params.size()), params.data()));
}

class BuiltinClassesTest : public testing::LeakCheckedTest {};

TEST_F(BuiltinClassesTest, RegExpTestsWithFlags) {
  struct Case {
    const char16_t* pattern;
    const char16_t* flags;
    const char16_t* subject;
    bool matches;
  } cases[] = {
      {u"^ab+c$", u"", u"abbbc", true},
      {u"^ab+c$", u"", u"ac", false},
      {u"ABC", u"i", u"xabcx", true},
      {u"ABC", u"", u"xabcx", false},
      {u"^b", u"m", u"a\nb", true},
      {u"^b", u"", u"a\nb", false},
      {u"\u3042.", u"", u"\u3042\U0001F600", true},  // one character, even outside the BMP
      {u"", u"", u"", true},
      {u"", u"g", u"x", true},  // the empty pattern matches anything
  };
  for (const Case& c : cases) {
    ObjectRef<InstanceObject> re = make(regExpClass(), {c.pattern, c.flags});
    EXPECT_EQ(callMember(re.get(), u"test", {c.subject}).AsBool(), c.matches) << testing::utf8(c.pattern);
  }
}

TEST_F(BuiltinClassesTest, RegExpReplaceAndMatch) {
  ObjectRef<InstanceObject> once = make(regExpClass(), {u"(\\d+)"});
  ObjectRef<InstanceObject> all = make(regExpClass(), {u"(\\d+)", u"g"});
  ObjectRef<InstanceObject> empty = make(regExpClass(), {u"x*", u"g"});
  // Without g only the first match is replaced. $1 is group 1, $& the whole match and $$ a literal
  // dollar sign.
  EXPECT_EQ(text(callMember(once.get(), u"replace", {u"a1b22", u"<$1>"})), u"a<1>b22");
  EXPECT_EQ(text(callMember(all.get(), u"replace", {u"a1b22", u"[$&]$$"})), u"a[1]$b[22]$");
  // x* matches empty at each of the three positions in "ab", so a dash goes at each one.
  EXPECT_EQ(text(callMember(empty.get(), u"replace", {u"ab", u"-"})), u"-a-b-");
  tTJSVariant groups = callMember(once.get(), u"match", {u"x42y"});
  // The match array holds the whole match, then group 1.
  EXPECT_EQ(text(callMember(groups.AsObjectNoAddRef(), u"join", {u"|"})), u"42|42");
  // An unclosed group and an unknown flag letter both raise.
  EXPECT_THROW(make(regExpClass(), {u"(unclosed"}), ScriptError);
  EXPECT_THROW(make(regExpClass(), {u"a", u"q"}), ScriptError);
  EXPECT_EQ(regExpClass()->findMember(u"test") != nullptr, true);
  EXPECT_TRUE(once->instanceOf(u"RegExp"));
}

#if defined(_WIN32)
// Windows applies the system's zone, which tools/test.sh sets to Universal Time for Wine.
using DateTest = BuiltinClassesTest;
#else
class DateTest : public BuiltinClassesTest {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // The getenv result is copied into a string because setenv may change the storage it points
    // to.
    savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // tzset applies the new TZ, and this is done before the base SetUp runs; TearDown undoes the
    // steps in reverse order.
    tzset();
    BuiltinClassesTest::SetUp();
  }
  void TearDown() override {
    BuiltinClassesTest::TearDown();
    if (savedZone_)
      setenv("TZ", savedZone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> savedZone_;
};
#endif

TEST_F(DateTest, FieldsFollowJavaScriptConventions) {
  // Months count from 0, so this is 31 January 2024, 13:05:09 UTC.
  ObjectRef<InstanceObject> date = make(
      dateClass(), {tTVInteger{2024}, tTVInteger{0}, tTVInteger{31}, tTVInteger{13}, tTVInteger{5}, tTVInteger{9}});
  struct Field {
    const char16_t* getter;
    tTVInteger value;
  } fields[] = {{u"getYear", 2024}, {u"getMonth", 0},   {u"getDate", 31}, {u"getHours", 13},
                {u"getMinutes", 5}, {u"getSeconds", 9}, {u"getDay", 3}};
  for (const Field& f : fields)
    EXPECT_EQ(callMember(date.get(), f.getter).AsInteger(), f.value) << testing::utf8(f.getter);
  // Milliseconds since 1970-01-01 UTC.
  EXPECT_EQ(callMember(date.get(), u"getTime").AsInteger(), 1706706309000);
  callMember(date.get(), u"setMonth", {tTVInteger{1}});  // February 31st rolls over into March
  EXPECT_EQ(callMember(date.get(), u"getMonth").AsInteger(), 2);
  // February 2024 has 29 days, so day 31 runs two days on, to 2 March.
  EXPECT_EQ(callMember(date.get(), u"getDate").AsInteger(), 2);
  callMember(date.get(), u"setYear", {tTVInteger{1999}});
  EXPECT_EQ(callMember(date.get(), u"getYear").AsInteger(), 1999);
  callMember(date.get(), u"setTime", {tTVInteger{-1500}});
  // -1500 ms is 23:59:58.5 on 31 December 1969, and seconds read as 58.
  EXPECT_EQ(callMember(date.get(), u"getSeconds").AsInteger(), 58);
  EXPECT_EQ(callMember(date.get(), u"getYear").AsInteger(), 1969);
  ObjectRef<InstanceObject> parsed = make(dateClass(), {u"2000/02/29 12:00:00"});
  // The text is read as local time, here UTC.
  EXPECT_EQ(callMember(parsed.get(), u"getTime").AsInteger(), 951825600000);
  EXPECT_THROW(make(dateClass(), {u"yesterday"}), ScriptError);
  callMember(date.get(), u"setTime", {tTVInteger{std::numeric_limits<tTVInteger>::max()}});
  // The largest 64-bit millisecond count lies about 292 million years after 1970.
  EXPECT_GT(callMember(date.get(), u"getYear").AsInteger(), 292000000);
}

TEST_F(BuiltinClassesTest, MathFunctions) {
  ClassObject* math = mathClass();
  EXPECT_EQ(callMember(math, u"floor", {-1.5}).AsReal(), -2.0);
  EXPECT_EQ(callMember(math, u"ceil", {1.2}).AsReal(), 2.0);
  // abs keeps an integer argument an integer.
  EXPECT_EQ(callMember(math, u"abs", {tTVInteger{-3}}).AsInteger(), 3);
  EXPECT_EQ(callMember(math, u"abs", {-2.5}).AsReal(), 2.5);
  EXPECT_EQ(callMember(math, u"sqrt", {tTVInteger{16}}).AsReal(), 4.0);
  EXPECT_EQ(callMember(math, u"pow", {tTVInteger{2}, tTVInteger{10}}).AsReal(), 1024.0);
  // max returns the largest argument with its own type, here the integer 7.
  EXPECT_EQ(callMember(math, u"max", {tTVInteger{1}, tTVInteger{7}, 2.5}).AsInteger(), 7);
  EXPECT_NEAR(readMember(math, u"PI").AsReal(), 3.14159265358979, 1e-14);
  // random is drawn 100 times, and every value must lie in [0, 1).
  for (int i = 0; i < 100; ++i) {
    double r = callMember(math, u"random").AsReal();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

TEST_F(BuiltinClassesTest, ExceptionCarriesItsMessageAndDebugWritesTheLog) {
  // adopt takes over the reference newException returns.
  ObjectRef<InstanceObject> error(ObjectRef<InstanceObject>::adopt(newException(tTJSString(u"boom"))));
  EXPECT_EQ(text(readMember(error.get(), u"message")), u"boom");
  EXPECT_TRUE(error->instanceOf(u"Exception"));
  // thrown wraps the script value; the error's message comes from its message member, and value()
  // gives back the same object.
  ScriptError thrown = ScriptError::thrown(tTJSVariant(error.get()));
  EXPECT_EQ(thrown.message().view(), u"boom");
  EXPECT_EQ(thrown.value().AsObjectNoAddRef(), error.get());

  std::vector<std::u16string> lines;
  Engine::instance().setLogSink([&](const tTJSString& line) { lines.emplace_back(line.view()); });
  callMember(debugClass(), u"message", {u"to the log"});
  // The sink is cleared before lines goes out of scope, because the lambda holds lines by
  // reference.
  Engine::instance().setLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::u16string>{u"to the log"});
}

}  // namespace
}  // namespace host
