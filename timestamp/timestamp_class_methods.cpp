// The Timestamp methods: zones, add and assign, Date import, comparison and text.
#include <string_view>

#include "plugin/call_target.h"
#include "plugin/host_imports.h"
#include "plugin/messages.h"
#include "plugin/value_helpers.h"
#include "timestamp/timestamp_class_members.h"
#include "timestamp/timestamp_text.h"

namespace vornex::timestamp {
namespace {

// Lets add, assign and assignDate return the object itself, so calls can be chained.
void returnThis(tTJSVariant* result, iTJSDispatch2* objthis) {
  if (result) *result = tTJSVariant(objthis, objthis);
}

// The argument must be an instance of className; this test comes before the presence test, so a
// missing or void argument gets the class message too.
const tTJSVariantClosure& requireInstance(ArgumentReader& args, const tjs_char* className) {
  // Any non-object, or an object of another class, raises kInstanceExpected for argument 1. The
  // returned closure gains no reference, so it is valid only while the argument is.
  if (!args.hasType(0, ArgumentType::Object) || !isInstanceOf(*args.at(0), className)) {
    args.raise(message::kInstanceExpected, u"1", className);
  }
  return args.requireObject().AsObjectClosureNoAddRef();
}

// One getter of a Date object, called on it with no arguments.
tjs_int callDateGetter(const tTJSVariantClosure& date, const tjs_char* getter, const tjs_char* qualifiedName,
                       const ArgumentReader& args) {
  tTJSVariant value;
  tjs_uint32 hint = 0;
  // Calls the getter with no arguments and the Date as its this. A failed call raises
  // kFunctionFailed under the qualified name, and the result is cast to tjs_int.
  if (TJS_FAILED(date.Object->invokeMember(0, getter, &hint, &value, 0, nullptr, closureThis(date)))) {
    args.raise(message::kFunctionFailed, qualifiedName);
  }
  return static_cast<tjs_int>(value);
}

// The arguments of add and assign: years (or the year) required, then months (month), days (date),
// hours and minutes as integers and the seconds as a real.
struct FieldArguments {
  // For add these are years, months and days to add; for assign they are the year, month and day
  // of the month.
  tjs_int first, second, third, hours, minutes;
  double seconds;
};

// Only the first field is required. add passes defaults 0 and 0, so missing fields add nothing.
// assign passes 1 and 1, so assign(2024) means 1 January 2024 at 00:00:00.
FieldArguments readFieldArguments(ArgumentReader& args, tjs_int secondDefault, tjs_int thirdDefault) {
  FieldArguments a{};
  a.first = args.requireInt32();
  a.second = args.optionalInt32(secondDefault);
  a.third = args.optionalInt32(thirdDefault);
  a.hours = args.optionalInt32(0);
  a.minutes = args.optionalInt32(0);
  a.seconds = args.optionalReal(0.0);
  return a;
}

// The plain forms always use non-Japanese text. The locale forms read an optional argument 1 that
// defaults to the instance's own abbreviation, so a "jst" instance gets Japanese text and a "pst"
// one does not. The comparison ignores case.
tjs_error writeText(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis,
                    const tjs_char* name, TimestampTextForm form, bool takesLocale) {
  return runMethod(objthis, name, 0, numparams, param, [&](Native& self, ArgumentReader& args) {
    bool japanese = false;
    if (takesLocale) {
      const ttstr locale = args.optionalText(self.zone().tz);
      japanese = imports::compareIgnoringCase(locale.c_str(), u"jst") == 0;
    }
    // Uses the instance's local fields together with its own offset in seconds.
    const std::u16string text = timestampText(form, japanese, self.fields(), self.zone().tzSeconds);
    if (result) *result = ttstr(std::u16string_view(text));
  });
}

}  // namespace

tjs_error setTimezone(tTJSVariant*, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  constexpr const tjs_char* kName = u"Timestamp.setTimezone";
  // Accepts abbreviations and full zone names, with dst defaulting to 0. An unknown name raises
  // before the instance is touched. setZone may still refuse the change, and check then raises.
  return runMethod(objthis, kName, 1, numparams, param, [](Native& self, ArgumentReader& args) {
    const ttstr zoneName = args.requireText();
    const bool dst = args.optionalInt32(0) != 0;
    const TimeZoneEntry* zone = findZone(zoneName.view(), dst, true);
    if (!zone) raiseUnknownZone(u"Timestamp.setTimezone", zoneName, dst);
    check(self, self.setZone(*zone));
  });
}

tjs_error setDefaultTimezone(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return runStaticMethod(u"Timestamp.setDefaultTimezone", 1, numparams, param, [&](ArgumentReader& args) {
    const ttstr zoneName = args.requireText();
    const bool dst = args.optionalInt32(0) != 0;
    // Makes sure the initial default resolves first, so a missing "JST" raises the internal error
    // even when the requested zone exists.
    resolvedDefaultZone();
    const TimeZoneEntry* zone = findZone(zoneName.view(), dst, true);
    if (!zone) raiseUnknownZone(u"internal-TJSESetDefaultTimezone(tzname, dst)", zoneName, dst);
    setDefaultZone(*zone);
    // The method's result is void.
    if (result) result->Clear();
  });
}

tjs_error getDefaultTimezone(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return runStaticMethod(u"Timestamp.getDefaultTimezone", 0, numparams, param, [&](ArgumentReader&) {
    // Returns the stored abbreviation, which is lower case: the first default, found by "JST",
    // gives "jst".
    const TimeZoneEntry& zone = resolvedDefaultZone();
    if (result) *result = ttstr(zone.tz);
  });
}

tjs_error getDefaultDST(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) {
  return runStaticMethod(u"Timestamp.getDefaultDST", 0, numparams, param, [&](ArgumentReader&) {
    const TimeZoneEntry& zone = resolvedDefaultZone();
    // Returned as the integer 0 or 1.
    if (result) *result = tTVInteger{zone.dst};
  });
}

tjs_error add(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return runMethod(objthis, u"Timestamp.add", 1, numparams, param, [&](Native& self, ArgumentReader& args) {
    const FieldArguments a = readFieldArguments(args, 0, 0);
    // For example add(0, 1) adds one month. addTo can refuse the resulting instant, in which case
    // check raises and nothing is returned.
    check(self, self.addTo(a.first, a.second, a.third, a.hours, a.minutes, a.seconds));
    returnThis(result, objthis);
  });
}

tjs_error assign(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return runMethod(objthis, u"Timestamp.assign", 1, numparams, param, [&](Native& self, ArgumentReader& args) {
    const FieldArguments a = readFieldArguments(args, 1, 1);
    // setFromFields can refuse the fields, and check then raises under "Timestamp.assign".
    check(self, self.setFromFields(a.first, a.second, a.third, a.hours, a.minutes, a.seconds));
    returnThis(result, objthis);
  });
}

// Date.getMonth counts from 0 (January); the month number is one more.
tjs_error assignDate(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return runMethod(objthis, u"Timestamp.assignDate", 1, numparams, param, [&](Native& self, ArgumentReader& args) {
    const tTJSVariantClosure& date = requireInstance(args, u"Date");
    // The getters are called in this order, and each one can run script code. That code may call
    // another member of this object, and MemberScope keeps the member names straight.
    const tjs_int year = callDateGetter(date, u"getYear", u"Date.getYear", args);
    const tjs_int month = callDateGetter(date, u"getMonth", u"Date.getMonth", args);
    const tjs_int day = callDateGetter(date, u"getDate", u"Date.getDate", args);
    const tjs_int hours = callDateGetter(date, u"getHours", u"Date.getHours", args);
    const tjs_int minutes = callDateGetter(date, u"getMinutes", u"Date.getMinutes", args);
    // Read as an integer, so any fraction of a second in the Date is dropped.
    const tjs_int seconds = callDateGetter(date, u"getSeconds", u"Date.getSeconds", args);
    const tjs_int monthNumber = (month >= 0 && month < 12) ? month + 1 : 0;  // 0 is refused
    check(self, self.setFromFields(year, monthNumber, day, hours, minutes, seconds));
    returnThis(result, objthis);
  });
}

tjs_error compareTo(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return runMethod(objthis, u"Timestamp.compareTo", 1, numparams, param, [&](Native& self, ArgumentReader& args) {
    const tTJSVariantClosure& other = requireInstance(args, u"Timestamp");
    // The letters default to "YmdHMS". Text that compareMaskFromLetters turns into no fields gives
    // mask 0 and raises.
    const ttstr fieldLetters = args.optionalText(u"YmdHMS");
    // requireInstance only proves the argument is of the Timestamp class. The native lookup can
    // still come back empty, which raises its own message.
    const Native* otherInstance = instanceOf(other.Object);
    if (!otherInstance) args.raise(ttstr(u"ネイティブインスタンス取得に失敗しました。"));
    const std::uint32_t mask = compareMaskFromLetters(fieldLetters.view());
    if (mask == 0) args.raise(ttstr(u"有効な比較フィールドがありません。"));
    // The value is whatever compareFields returns for the selected fields.
    if (result) *result = tTVInteger{self.compareFields(*otherInstance, mask)};
  });
}

// The six text methods differ only in text form and in whether argument 1 selects a locale.
tjs_error toString(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return writeText(result, numparams, param, objthis, u"Timestamp.toString", TimestampTextForm::DateAndTime, false);
}
tjs_error toDateString(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return writeText(result, numparams, param, objthis, u"Timestamp.toDateString", TimestampTextForm::Date, false);
}
tjs_error toTimeString(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return writeText(result, numparams, param, objthis, u"Timestamp.toTimeString", TimestampTextForm::Time, false);
}
tjs_error toLocaleString(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return writeText(result, numparams, param, objthis, u"Timestamp.toLocaleString", TimestampTextForm::DateAndTime,
                   true);
}
tjs_error toLocaleDateString(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return writeText(result, numparams, param, objthis, u"Timestamp.toLocaleDateString", TimestampTextForm::Date, true);
}
tjs_error toLocaleTimeString(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return writeText(result, numparams, param, objthis, u"Timestamp.toLocaleTimeString", TimestampTextForm::Time, true);
}

}  // namespace vornex::timestamp
