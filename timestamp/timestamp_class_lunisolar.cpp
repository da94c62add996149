// getLunisolarCalendar: the Japanese lunisolar date of a Timestamp as a new Dictionary.
#include "plugin/held_reference.h"
#include "plugin/host_imports.h"
#include "plugin/messages.h"
#include "plugin/plugin_error.h"
#include "timestamp/almanac_calendar.h"
#include "timestamp/lunisolar.h"
#include "timestamp/sun_moon.h"
#include "timestamp/timestamp_class_members.h"

namespace vornex::timestamp {
namespace {

constexpr const tjs_char* kMemberName = u"Timestamp.getLunisolarCalendar";

// Stores the keys one after the other through one value, as integers or reals.
class DictionaryWriter {
 public:
  explicit DictionaryWriter(iTJSDispatch2* dictionary) : dictionary_(dictionary) {}

  void integer(const tjs_char* key, tTVInteger value) {
    value_ = value;
    store(key);
  }
  void real(const tjs_char* key, tjs_real value) {
    value_ = value;
    store(key);
  }

 private:
  void store(const tjs_char* key) {
    if (TJS_FAILED(dictionary_->writeMember(TJS_MEMBERENSURE, key, nullptr, &value_, dictionary_))) {
      raiseFormatted(message::kNativeFunctionFailed, kMemberName, u"writeMember");
    }
  }

  iTJSDispatch2* dictionary_;
  tTJSVariant value_;
};

void storeLunisolarDictionary(const LunisolarRecord& r, iTJSDispatch2* dictionary) {
  DictionaryWriter out(dictionary);
  out.integer(u"year", r.year);
  out.integer(u"month", r.month);
  out.integer(u"date", r.date);
  out.integer(u"leapMonth", r.leapMonth ? 1 : 0);
  out.real(u"jdJST", r.jdJST);
  out.real(u"tzOffset", r.tzOffset);
  out.real(u"mjd", r.mjd);
  out.integer(u"rokuyou", r.rokuyou);
  out.integer(u"solarTerm", r.solarTerm);
  out.integer(u"heavenlyStemDay", r.heavenlyStemDay);
  out.integer(u"earthlyBranchDay", r.earthlyBranchDay);
  out.integer(u"heavenlyStemYear", r.heavenlyStemYear);
  out.integer(u"earthlyBranchYear", r.earthlyBranchYear);
  out.real(u"moonAge", r.moonAge);
  out.real(u"moonAgeAtNoon", r.moonAgeAtNoon);
  out.real(u"moonPhase", r.moonPhase);
  out.real(u"illuminated", r.illuminated);
  out.real(u"lunation", r.lunation);
  out.real(u"jdLunation", r.jdLunation);
}

// The calendar is Japan's whatever the Timestamp's own zone. The almanac calendar refuses dates
// beyond the years its ephemeris and time scale are good for, as a date out of range.
LunisolarRecord lunisolarRecordOf(Native& self) {
  const double jdJST = self.jd() - kJapanZoneTerm;
  if (TimestampInstance::lunisolarMode == 0) return computeLunisolar(jdJST, kJapanZoneTerm);
  const std::optional<LunisolarRecord> almanac = computeAlmanacLunisolar(jdJST, kJapanZoneTerm);
  if (!almanac) check(self, RejectedDate{self.jd()});
  return *almanac;
}

}  // namespace

tjs_error getLunisolarCalendar(tTJSVariant* result, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) {
  return runMethod(objthis, kMemberName, 0, numparams, param, [&](Native& self, ArgumentReader&) {
    if (!result) return;
    const LunisolarRecord record = lunisolarRecordOf(self);
    const auto dictionary = HeldReference<iTJSDispatch2>::adopt(imports::createDictionaryObject(nullptr));
    storeLunisolarDictionary(record, dictionary.get());
    *result = tTJSVariant(dictionary.get(), dictionary.get());
  });
}

}  // namespace vornex::timestamp
