// The Timestamp properties: the instant, its zone, the local fields and the two class-wide values.
#include <cmath>

#include "plugin/messages.h"
#include "timestamp/timestamp_class_members.h"

namespace vornex::timestamp {
namespace {

// Widens an int32 to the script integer type, so the variant receives an integer rather than a
// real.
tTVInteger asInteger(std::int32_t value) { return value; }

template <typename Read>
tjs_error readStatic(tTJSVariant* result, Read read) {
  // The caller may pass no result slot; then the value is not read at all and the call still
  // succeeds.
  if (result) *result = read();
  return TJS_S_OK;
}

tjs_error writeField(iTJSDispatch2* objthis, const tTJSVariant* value, const tjs_char* name, TimestampField field) {
  // One int32 replaces one local field; the instant is then rebuilt from all the fields, so an
  // out-of-range date can be refused by the instance.
  return writeProperty(objthis, value, name, [field](Native& self, ArgumentReader& args) {
    check(self, self.assignField(field, args.requireInt32()));
  });
}

// tz and tzFullName look a name up the same way, keeping the instance's daylight flag.
tjs_error writeZone(iTJSDispatch2* objthis, const tTJSVariant* value, const tjs_char* name) {
  return writeProperty(objthis, value, name, [name](Native& self, ArgumentReader& args) {
    const ttstr zoneName = args.requireText();
    // The current zone's daylight flag decides which entry the lookup returns, so changing tz
    // never switches a zone between standard and daylight time.
    const bool dst = self.zone().dst != 0;
    const TimeZoneEntry* zone = findZone(zoneName.view(), dst, true);
    // The error names the property being set, the text given and the daylight flag searched for.
    if (!zone) raiseUnknownZone(name, zoneName, dst);
    // setZone keeps jd and jdTime and only recomputes the local fields in the new zone, so the
    // instant never moves.
    check(self, self.setZone(*zone));
  });
}

}  // namespace

tjs_error get_jd(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = self.jd(); });
}
tjs_error set_jd(const tTJSVariant* value, iTJSDispatch2* objthis) {
  return writeProperty(objthis, value, u"Timestamp.jd", [](Native& self, ArgumentReader& args) {
    // assignJulianDate splits the value into day and time of day; a value that is not positive or
    // not finite is refused by setInstant.
    check(self, self.assignJulianDate(args.requireReal()));
  });
}

tjs_error get_mjd(tTJSVariant* result, iTJSDispatch2* objthis) {
  // The MJD is jd minus 2400000.5: jd 2451545.0 reads as 51544.5.
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = self.mjd(); });
}
tjs_error set_mjd(const tTJSVariant* value, iTJSDispatch2* objthis) {
  return writeProperty(objthis, value, u"Timestamp.mjd", [](Native& self, ArgumentReader& args) {
    // The fraction comes from the MJD itself: 51544.25 gives day 51544 and fraction 0.75, so jd
    // 2451544.75; 51544.5 reaches fraction 1.0 and rolls over to jd 2451545.0 with jdTime 0.
    check(self, self.assignModifiedJulianDate(args.requireReal()));
  });
}

tjs_error get_jdTime(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = self.jdTime(); });
}
tjs_error set_jdTime(const tTJSVariant* value, iTJSDispatch2* objthis) {
  return writeProperty(objthis, value, u"Timestamp.jdTime", [](Native& self, ArgumentReader& args) {
    const double fraction = args.requireReal();
    // The negated test also refuses NaN, which fails both comparisons.
    if (!(fraction >= 0.0 && fraction < 1.0)) args.raise(message::kRealSatisfying, u"1", u"0以上1未満");
    // The day under the stored jd and jdTime is kept: jd 2451545.25 with jdTime 0.25 set to 0.5
    // gives jd 2451545.5.
    check(self, self.assignJdTime(fraction));
  });
}

tjs_error get_tz(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = ttstr(self.zone().tz); });
}
tjs_error set_tz(const tTJSVariant* value, iTJSDispatch2* objthis) {
  return writeZone(objthis, value, u"Timestamp.tz");
}

// The military letter zones have no full name; scripts see an empty string.
tjs_error get_tzFullName(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = ttstr(self.zone().tzFullName); });
}
tjs_error set_tzFullName(const tTJSVariant* value, iTJSDispatch2* objthis) {
  return writeZone(objthis, value, u"Timestamp.tzFullName");
}

tjs_error get_tzSeconds(tTJSVariant* result, iTJSDispatch2* objthis) {
  // The zone offset in seconds east of UT, as an integer.
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = asInteger(self.zone().tzSeconds); });
}
tjs_error get_dst(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = asInteger(self.zone().dst); });
}

// Each use makes a getter that reads the LocalFields member of the same name as an integer and a
// setter through writeField; for seconds the getter shows whole seconds and setting it drops the
// fraction.
#define VORNEX_FIELD_PROPERTY(name, Field)                                                                         \
  tjs_error get_##name(tTJSVariant* result, iTJSDispatch2* objthis) {                                              \
    return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = asInteger(self.fields().name); }); \
  }                                                                                                                \
  tjs_error set_##name(const tTJSVariant* value, iTJSDispatch2* objthis) {                                         \
    return writeField(objthis, value, u"Timestamp." #name, TimestampField::Field);                                 \
  }
VORNEX_FIELD_PROPERTY(year, Year)
VORNEX_FIELD_PROPERTY(month, Month)
VORNEX_FIELD_PROPERTY(date, Date)
VORNEX_FIELD_PROPERTY(hours, Hours)
VORNEX_FIELD_PROPERTY(minutes, Minutes)
VORNEX_FIELD_PROPERTY(seconds, Seconds)
#undef VORNEX_FIELD_PROPERTY

tjs_error get_realSeconds(tTJSVariant* result, iTJSDispatch2* objthis) {
  // The stored fields include realTimeCorrection, so this can differ from the seconds last
  // assigned.
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = self.fields().realSeconds; });
}
tjs_error set_realSeconds(const tTJSVariant* value, iTJSDispatch2* objthis) {
  return writeProperty(objthis, value, u"Timestamp.realSeconds", [](Native& self, ArgumentReader& args) {
    // The new seconds go onto the uncorrected fields, so the instant does not shift by
    // realTimeCorrection.
    check(self, self.assignRealSeconds(args.requireReal()));
  });
}

// Weekday and day of the year come as reals.
tjs_error get_day(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result,
                      [](Native& self, tTJSVariant& r) { r = static_cast<tjs_real>(self.fields().day); });
}
tjs_error get_doy(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result,
                      [](Native& self, tTJSVariant& r) { r = static_cast<tjs_real>(self.fields().doy); });
}
tjs_error get_lastDay(tTJSVariant* result, iTJSDispatch2* objthis) {
  // The number of days in the month of the local year and month.
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = asInteger(self.lastDay()); });
}
tjs_error get_isLeapYear(tTJSVariant* result, iTJSDispatch2* objthis) {
  return readProperty(objthis, result,
                      [](Native& self, tTJSVariant& r) { r = asInteger(self.fields().isLeapYear ? 1 : 0); });
}
tjs_error get_isLeapDay(tTJSVariant* result, iTJSDispatch2* objthis) {
  // 1 only on 29 February of a leap year.
  return readProperty(objthis, result, [](Native& self, tTJSVariant& r) { r = asInteger(self.isLeapDay() ? 1 : 0); });
}

// Class-wide values: any value is stored as given.
tjs_error get_realSecCmpPrecision(tTJSVariant* result, iTJSDispatch2*) {
  return readStatic(result, [] { return TimestampInstance::realSecCmpPrecision; });
}
tjs_error set_realSecCmpPrecision(const tTJSVariant* value, iTJSDispatch2*) {
  // The tolerance is read by every instance at its next field comparison.
  return writeStaticProperty(value, u"Timestamp.realSecCmpPrecision",
                             [](ArgumentReader& args) { TimestampInstance::realSecCmpPrecision = args.requireReal(); });
}
tjs_error get_realTimeCorrection(tTJSVariant* result, iTJSDispatch2*) {
  return readStatic(result, [] { return TimestampInstance::realTimeCorrection; });
}
tjs_error set_realTimeCorrection(const tTJSVariant* value, iTJSDispatch2*) {
  // Fields already stored keep the correction they were computed with until their instance next
  // changes.
  return writeStaticProperty(value, u"Timestamp.realTimeCorrection",
                             [](ArgumentReader& args) { TimestampInstance::realTimeCorrection = args.requireReal(); });
}

// Only the two calendars there are; anything else is refused and the mode stays.
tjs_error get_lunisolarMode(tTJSVariant* result, iTJSDispatch2*) {
  return readStatic(result, [] { return asInteger(TimestampInstance::lunisolarMode); });
}
tjs_error set_lunisolarMode(const tTJSVariant* value, iTJSDispatch2*) {
  return writeStaticProperty(value, u"Timestamp.lunisolarMode", [](ArgumentReader& args) {
    // Read as a real so that 0.5 is refused instead of being truncated to 0; NaN is refused as
    // well, since it equals neither value.
    const double mode = args.requireReal();
    if (mode != 0 && mode != 1) args.raise(message::kRealSatisfying, u"1", u"0か1");
    // After the check the value is exactly 0 or 1, so the cast loses nothing.
    TimestampInstance::lunisolarMode = static_cast<std::int32_t>(mode);
  });
}

}  // namespace vornex::timestamp
