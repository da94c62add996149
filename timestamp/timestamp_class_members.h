// Shared plumbing of the Timestamp script members: the native instance and how a member reaches it.
#pragma once

#include "plugin/argument_reader.h"
#include "plugin/native_instance.h"
#include "timestamp/timestamp_instance.h"

// The per-object state the host keeps for each Timestamp script object.
class tjse_NativeInstanceClass_Timestamp final : public tTJSNativeInstance, public TimestampInstance {};

namespace vornex::timestamp {

using Native = tjse_NativeInstanceClass_Timestamp;

// The object's Timestamp instance, or null.
Native* instanceOf(iTJSDispatch2* object);

// The default zone, resolved on first need; raises the internal-error message if the tables lack it.
const TimeZoneEntry& resolvedDefaultZone();

// Raises the invalid-date message for a refused change under the running member's name (or
// "AnonymousMember"), clearing it first.
void check(Native& self, const Rejection& rejection);
[[noreturn]] void raiseUnknownZone(const tjs_char* context, const ttstr& name, bool dst);

// Marks `self` as running `name` for the span of a member call, on every way out. The previous
// name comes back afterwards: script code called from a member (a Date's getters) may run another
// member of the same object.
class MemberScope {
 public:
  MemberScope(Native& self, const tjs_char* name) : self_(self), previous_(self.currentMember) {
    self_.currentMember = name;
  }
  MemberScope(const MemberScope&) = delete;
  MemberScope& operator=(const MemberScope&) = delete;
  ~MemberScope() { self_.currentMember = previous_; }

 private:
  Native& self_;
  const tjs_char* previous_;
};

// Instance method: -1008 without an instance, -1004 with fewer than `required` arguments; else
// body(self, args) with the trace lines written and `name` as the context of every error.
template <typename Body>
tjs_error runMethod(iTJSDispatch2* objthis, const tjs_char* name, tjs_int required, tjs_int numparams,
                    tTJSVariant** param, Body&& body) {
  Native* self = instanceOf(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  ArgumentReader args(name, numparams, param, required);
  if (tjs_error count = args.checkCount()) return count;
  MemberScope scope(*self, name);
  body(*self, args);
  return TJS_S_OK;
}

// Class-wide method: as runMethod without an instance.
template <typename Body>
tjs_error runStaticMethod(const tjs_char* name, tjs_int required, tjs_int numparams, tTJSVariant** param, Body&& body) {
  ArgumentReader args(name, numparams, param, required);
  if (tjs_error count = args.checkCount()) return count;
  body(args);
  return TJS_S_OK;
}

// Property read: no trace lines; nothing is written without a result slot.
template <typename Read>
tjs_error readProperty(iTJSDispatch2* objthis, tTJSVariant* result, Read&& read) {
  Native* self = instanceOf(objthis);
  if (!self) return TJS_E_NATIVECLASSCRASH;
  if (result) read(*self, *result);
  return TJS_S_OK;
}

// Property assignment: the value is argument 1 of a call named `name`.
template <typename Write>
tjs_error writeProperty(iTJSDispatch2* objthis, const tTJSVariant* value, const tjs_char* name, Write&& write) {
  tTJSVariant* params[] = {const_cast<tTJSVariant*>(value)};
  return runMethod(objthis, name, 1, value ? 1 : 0, params,
                   [&](Native& self, ArgumentReader& args) { write(self, args); });
}

template <typename Write>
tjs_error writeStaticProperty(const tTJSVariant* value, const tjs_char* name, Write&& write) {
  tTJSVariant* params[] = {const_cast<tTJSVariant*>(value)};
  return runStaticMethod(name, 1, value ? 1 : 0, params, write);
}

// The member callbacks, in the order the class registers them.
tjs_error construct(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis);
tjs_error finalize(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis);
tjs_error readOnly(const tTJSVariant* value, iTJSDispatch2* objthis);

#define VORNEX_TIMESTAMP_PROPERTY(name)                              \
  tjs_error get_##name(tTJSVariant* result, iTJSDispatch2* objthis); \
  tjs_error set_##name(const tTJSVariant* value, iTJSDispatch2* objthis)
#define VORNEX_TIMESTAMP_READ_ONLY(name) tjs_error get_##name(tTJSVariant* result, iTJSDispatch2* objthis)
#define VORNEX_TIMESTAMP_METHOD(name) \
  tjs_error name(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis)

VORNEX_TIMESTAMP_PROPERTY(jd);
VORNEX_TIMESTAMP_PROPERTY(mjd);
VORNEX_TIMESTAMP_PROPERTY(jdTime);
VORNEX_TIMESTAMP_PROPERTY(tz);
VORNEX_TIMESTAMP_PROPERTY(tzFullName);
VORNEX_TIMESTAMP_READ_ONLY(tzSeconds);
VORNEX_TIMESTAMP_READ_ONLY(dst);
VORNEX_TIMESTAMP_METHOD(setTimezone);
VORNEX_TIMESTAMP_METHOD(setDefaultTimezone);
VORNEX_TIMESTAMP_METHOD(getDefaultTimezone);
VORNEX_TIMESTAMP_METHOD(getDefaultDST);
VORNEX_TIMESTAMP_PROPERTY(year);
VORNEX_TIMESTAMP_PROPERTY(month);
VORNEX_TIMESTAMP_PROPERTY(date);
VORNEX_TIMESTAMP_PROPERTY(hours);
VORNEX_TIMESTAMP_PROPERTY(minutes);
VORNEX_TIMESTAMP_PROPERTY(seconds);
VORNEX_TIMESTAMP_PROPERTY(realSeconds);
VORNEX_TIMESTAMP_READ_ONLY(day);
VORNEX_TIMESTAMP_READ_ONLY(doy);
VORNEX_TIMESTAMP_READ_ONLY(lastDay);
VORNEX_TIMESTAMP_READ_ONLY(isLeapYear);
VORNEX_TIMESTAMP_READ_ONLY(isLeapDay);
VORNEX_TIMESTAMP_METHOD(add);
VORNEX_TIMESTAMP_METHOD(assign);
VORNEX_TIMESTAMP_METHOD(assignDate);
VORNEX_TIMESTAMP_METHOD(compareTo);
VORNEX_TIMESTAMP_PROPERTY(realSecCmpPrecision);
VORNEX_TIMESTAMP_PROPERTY(realTimeCorrection);
VORNEX_TIMESTAMP_METHOD(toString);
VORNEX_TIMESTAMP_METHOD(toDateString);
VORNEX_TIMESTAMP_METHOD(toTimeString);
VORNEX_TIMESTAMP_METHOD(toLocaleString);
VORNEX_TIMESTAMP_METHOD(toLocaleDateString);
VORNEX_TIMESTAMP_METHOD(toLocaleTimeString);
VORNEX_TIMESTAMP_METHOD(getLunisolarCalendar);
VORNEX_TIMESTAMP_PROPERTY(lunisolarMode);

#undef VORNEX_TIMESTAMP_PROPERTY
#undef VORNEX_TIMESTAMP_READ_ONLY
#undef VORNEX_TIMESTAMP_METHOD

}  // namespace vornex::timestamp
