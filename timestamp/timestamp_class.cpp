// The Timestamp class object: its native instances, member registration and shared error paths.
#include "timestamp/timestamp_class.h"

#include <new>
#include <string_view>

#include "plugin/messages.h"
#include "plugin/native_class_builder.h"
#include "plugin/plugin_error.h"
#include "timestamp/timestamp_class_members.h"
#include "timestamp/timestamp_text.h"

namespace vornex::timestamp {
namespace {

// Passed to NativeClassBuilder in createTimestampClass and used by instanceOf to pick this class's
// native instance out of an object.
NativeClassId nativeClassId;

// Resolves the default zone before allocating, so a missing default raises before any instance
// exists. A failed allocation returns null instead of throwing.
iTJSNativeInstance* createInstance() {
  resolvedDefaultZone();
  return new (std::nothrow) Native();
}

}  // namespace

// Looks up the native instance under nativeClassId. Callers turn a null result into
// TJS_E_NATIVECLASSCRASH.
Native* instanceOf(iTJSDispatch2* object) { return getNativeInstance<Native>(object, nativeClassId.value); }

// When no default zone can be found, the internal-bug message is raised, naming the default-zone
// setter with "JST" and flag "0".
const TimeZoneEntry& resolvedDefaultZone() {
  if (const TimeZoneEntry* zone = defaultZone()) return *zone;
  raiseFormatted(message::kBug, u"internal-TJSESetDefaultTimezone()", u"JST", u"0");
}

// An empty rejection returns quietly. Otherwise currentMember is cleared before raising, and the
// running member's MemberScope restores the earlier name as the error leaves it. The refused
// instant is shown through truncatedDecimal.
void check(Native& self, const Rejection& rejection) {
  if (!rejection) return;
  const tjs_char* context = self.currentMember ? self.currentMember : u"AnonymousMember";
  self.currentMember = nullptr;
  const std::u16string shown = truncatedDecimal(rejection->shownJulianDate);
  raiseFormatted(u"不正な日時が指定されました。\n%1", context, ttstr(std::u16string_view(shown)));
}

// Shows the zone name as the script gave it and the flag as "1" or "0".
void raiseUnknownZone(const tjs_char* context, const ttstr& name, bool dst) {
  raiseFormatted(u"不正なタイムゾーンが指定されました。\nタイムゾーン名='%1' 夏時間=%2", context, name,
                 dst ? u"1" : u"0");
}

// The host made the instance (current instant, default zone) before calling; arguments are ignored.
tjs_error construct(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2* objthis) {
  // Succeeds only when the object already carries a native instance.
  return instanceOf(objthis) ? TJS_S_OK : TJS_E_NATIVECLASSCRASH;
}

// Does nothing and always succeeds.
tjs_error finalize(tTJSVariant*, tjs_int, tTJSVariant**, iTJSDispatch2*) { return TJS_S_OK; }

// Used as the setter of every read-only property, so any assignment fails with access denied and
// leaves the instance unchanged.
tjs_error readOnly(const tTJSVariant*, iTJSDispatch2*) { return TJS_E_ACCESSDENYED; }

}  // namespace vornex::timestamp

namespace vornex {

// Registration order is the order in which scripts see the members listed.
iTJSDispatch2* createTimestampClass() {
  using namespace timestamp;
  // Applied to the default-zone methods and to the precision, correction and lunisolar-mode
  // properties, which belong to the class rather than to an instance.
  constexpr tjs_uint32 kStatic = TJS_STATICMEMBER;
  NativeClassBuilder c(u"Timestamp", &createInstance, nativeClassId);
  c.addConstructor(&construct);
  c.addMethod(u"finalize", &finalize);
  c.addProperty(u"jd", &get_jd, &set_jd);
  c.addProperty(u"mjd", &get_mjd, &set_mjd);
  c.addProperty(u"jdTime", &get_jdTime, &set_jdTime);
  c.addProperty(u"tz", &get_tz, &set_tz);
  c.addProperty(u"tzFullName", &get_tzFullName, &set_tzFullName);
  c.addProperty(u"tzSeconds", &get_tzSeconds, &readOnly);
  c.addProperty(u"dst", &get_dst, &readOnly);
  c.addMethod(u"setTimezone", &setTimezone);
  c.addMethod(u"setDefaultTimezone", &setDefaultTimezone, kStatic);
  c.addMethod(u"getDefaultTimezone", &getDefaultTimezone, kStatic);
  c.addMethod(u"getDefaultDST", &getDefaultDST, kStatic);
  c.addProperty(u"year", &get_year, &set_year);
  c.addProperty(u"month", &get_month, &set_month);
  c.addProperty(u"date", &get_date, &set_date);
  c.addProperty(u"hours", &get_hours, &set_hours);
  c.addProperty(u"minutes", &get_minutes, &set_minutes);
  c.addProperty(u"seconds", &get_seconds, &set_seconds);
  c.addProperty(u"realSeconds", &get_realSeconds, &set_realSeconds);
  c.addProperty(u"day", &get_day, &readOnly);
  c.addProperty(u"doy", &get_doy, &readOnly);
  c.addProperty(u"lastDay", &get_lastDay, &readOnly);
  c.addProperty(u"isLeapYear", &get_isLeapYear, &readOnly);
  c.addProperty(u"isLeapDay", &get_isLeapDay, &readOnly);
  c.addMethod(u"add", &add);
  c.addMethod(u"assign", &assign);
  c.addMethod(u"assignDate", &assignDate);
  c.addMethod(u"compareTo", &compareTo);
  c.addProperty(u"realSecCmpPrecision", &get_realSecCmpPrecision, &set_realSecCmpPrecision, kStatic);
  c.addProperty(u"realTimeCorrection", &get_realTimeCorrection, &set_realTimeCorrection, kStatic);
  c.addMethod(u"toString", &toString);
  c.addMethod(u"toDateString", &toDateString);
  c.addMethod(u"toTimeString", &toTimeString);
  c.addMethod(u"toLocaleString", &toLocaleString);
  c.addMethod(u"toLocaleDateString", &toLocaleDateString);
  c.addMethod(u"toLocaleTimeString", &toLocaleTimeString);
  c.addMethod(u"getLunisolarCalendar", &getLunisolarCalendar);
  c.addProperty(u"lunisolarMode", &get_lunisolarMode, &set_lunisolarMode, kStatic);
  return c.finish();
}

}  // namespace vornex
