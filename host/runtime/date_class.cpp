// The Date class: an instant in milliseconds since 1970 UTC, read and changed through the
// process's local time with JavaScript's conventions (months from 0, getYear the full year).
#include <chrono>
#include <ctime>

#include "host/platform/local_time.h"
#include "host/runtime/builtin_factories.h"
#include "host/runtime/native_arguments.h"
#include "host/runtime/script_error.h"

namespace host {
namespace {

class DateObject : public InstanceObject {
 public:
  explicit DateObject(ClassObject* cls) : InstanceObject(cls) {}
  tTVInteger milliseconds = 0;
};

class DateClass : public ClassObject {
 public:
  DateClass() : ClassObject(tTJSString(u"Date"), nullptr) {}
  // Every class whose root is DateClass gets DateObject storage, since ClassObject::newInstance
  // defers to the superclass.
  InstanceObject* newInstance(ClassObject* mostDerived) override { return new DateObject(mostDerived); }
};

tTVInteger floorDivide(tTVInteger value, tTVInteger divisor) {
  tTVInteger quotient = value / divisor;
  // Rounds toward minus infinity. For -1500 / 1000 the quotient is -1 and the remainder is -500,
  // so the result is -2, the second that contains the instant.
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

platform::LocalTime localTime(tTVInteger milliseconds) {
  // Floor division keeps instants before 1970 in the right second: -1 ms maps to second -1, not 0.
  const std::optional<platform::LocalTime> local = platform::toLocalTime(floorDivide(milliseconds, 1000));
  if (!local) throwError(tTJSString(u"Date: the time is out of range"));
  return *local;
}

std::tm localFields(tTVInteger milliseconds) { return localTime(milliseconds).fields; }

tTVInteger fromLocalFields(std::tm fields, tTVInteger millisecondPart) {
  const std::optional<std::int64_t> seconds = platform::fromLocalTime(fields);
  if (!seconds) throwError(tTJSString(u"Date: the time is out of range"));
  return static_cast<tTVInteger>(*seconds) * 1000 + millisecondPart;
}

int fieldValue(const tTJSVariant& value) {
  tTVInteger number = value.AsInteger();
  // Any field outside ±1000000 is rejected before the narrowing to int.
  if (number < -1000000 || number > 1000000) throwError(tTJSString(u"Date: the value is out of range"));
  return static_cast<int>(number);
}

tTVInteger now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "YYYY/MM/DD", "YYYY-MM-DD", optionally followed by " HH:MM[:SS]", as local time.
tTVInteger parseDate(const tTJSString& text) {
  std::string ascii = text.toUtf8();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = 0, separator2 = 0;
  // Five fields (year, separator, month, separator, day) are enough. A missing time part leaves
  // hour, minute and second at 0.
  int fields = std::sscanf(ascii.c_str(), "%d%c%d%c%d %d:%d:%d", &year, &separator, &month, &separator2, &day, &hour,
                           &minute, &second);
  // Both separators must be the same, so a mix of '/' and '-' is rejected, as is a year outside
  // ±1000000.
  if (fields < 5 || (separator != '/' && separator != '-') || separator2 != separator || year < -1000000 ||
      year > 1000000)
    throwError(tTJSString(u"Date: cannot read the date \"") + text + tTJSString(u"\""));
  std::tm local{};
  local.tm_year = year - 1900;
  // Months in text are counted from 1, while tm_mon counts from 0. Numeric constructor arguments
  // are already counted from 0.
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  return fromLocalFields(local, 0);
}

void construct(DateObject& self, const NativeArguments& args, tTJSVariant*) {
  // With no arguments, or a single void one, the object takes the current time.
  if (args.count() == 0 || (args.count() == 1 && args[0].IsVoid())) {
    self.milliseconds = now();
  } else if (args.count() == 1) {
    // A single string is parsed as local time. Any other single value is taken as milliseconds
    // since 1970.
    self.milliseconds = args[0].Type() == tvtString ? parseDate(args[0].AsString()) : args[0].AsInteger();
  } else {
    std::tm local{};
    local.tm_year = fieldValue(args[0]) - 1900;
    local.tm_mon = fieldValue(args[1]);
    // The day defaults to 1 when it is not given. Year and month are always read.
    local.tm_mday = args.given(2) ? fieldValue(args[2]) : 1;
    local.tm_hour = fieldValue(args[3]);
    local.tm_min = fieldValue(args[4]);
    local.tm_sec = fieldValue(args[5]);
    self.milliseconds = fromLocalFields(local, 0);
  }
}

using DateMethod = std::function<void(DateObject& self, const NativeArguments& args, tTJSVariant* result)>;
NativeCallback onDate(DateMethod method) { return onInstance<DateObject>(std::move(method)); }

using FieldOf = int std::tm::*;

// A local-time field with its getter and (unless null) its setter; `offset` is added when read.
void addField(ClassObject& cls, const char16_t* getter, const char16_t* setter, FieldOf field, int offset) {
  cls.addMethod(tTJSString(getter),
                onDate([field, offset](DateObject& self, const NativeArguments&, tTJSVariant* result) {
                  // The field's offset is added on read: getYear returns tm_year plus 1900. The
                  // other fields use an offset of 0.
                  setResult(result, tTVInteger{localFields(self.milliseconds).*field + offset});
                }));
  if (!setter) return;
  cls.addMethod(tTJSString(setter),
                onDate([field, offset](DateObject& self, const NativeArguments& args, tTJSVariant*) {
                  std::tm local = localFields(self.milliseconds);
                  local.*field = fieldValue(args[0]) - offset;
                  // The sub-second part stays between 0 and 999 even for negative times: for -1500
                  // it is -1500 - (-2 × 1000) = 500, and that part is kept across the change.
                  tTVInteger millisecondPart = self.milliseconds - floorDivide(self.milliseconds, 1000) * 1000;
                  self.milliseconds = fromLocalFields(local, millisecondPart);
                }));
}

}  // namespace

ClassObject* makeDateClass() {
  DateClass* cls = new DateClass();
  // The method carries the class's own name, so ClassObject::construct finds it and runs it on
  // each new instance.
  cls->addMethod(tTJSString(u"Date"), onDate(construct));
  addField(*cls, u"getYear", u"setYear", &std::tm::tm_year, 1900);
  addField(*cls, u"getMonth", u"setMonth", &std::tm::tm_mon, 0);
  addField(*cls, u"getDate", u"setDate", &std::tm::tm_mday, 0);
  addField(*cls, u"getHours", u"setHours", &std::tm::tm_hour, 0);
  addField(*cls, u"getMinutes", u"setMinutes", &std::tm::tm_min, 0);
  addField(*cls, u"getSeconds", u"setSeconds", &std::tm::tm_sec, 0);
  // The setter name is null, so the weekday is readable but has no setter.
  addField(*cls, u"getDay", nullptr, &std::tm::tm_wday, 0);
  cls->addMethod(tTJSString(u"getTime"), onDate([](DateObject& self, const NativeArguments&, tTJSVariant* result) {
                   setResult(result, self.milliseconds);
                 }));
  cls->addMethod(tTJSString(u"setTime"), onDate([](DateObject& self, const NativeArguments& args, tTJSVariant*) {
                   self.milliseconds = args[0].AsInteger();
                 }));
  cls->addMethod(tTJSString(u"getTimezoneOffset"),
                 onDate([](DateObject& self, const NativeArguments&, tTJSVariant* result) {
                   // The offset is converted from seconds to minutes and its sign is flipped. The
                   // integer division truncates toward zero.
                   setResult(result, tTVInteger{-localTime(self.milliseconds).offsetSeconds / 60});
                 }));
  return cls;
}

}  // namespace host
