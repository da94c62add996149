// Fuzzes Timestamp with sequences of field assignments, instant assignments, add, assign, zone
// changes, comparisons and text forms over the whole supported range and beyond. A change that
// is refused must leave the instance exactly as it was, and a successful one must leave a date.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "fuzz/session.h"

namespace {

const char16_t* const kZones[] = {u"utc", u"jst", u"y",   u"z",    u"a",    u"m",   u"n", u"est",
                                  u"pst", u"gmt", u"hst", u"nzdt", u"idlw", u"JST", u"",  u"nowhere"};
const char16_t* const kFields[] = {u"year", u"month", u"date", u"hours", u"minutes", u"seconds"};
const char16_t* const kTexts[] = {
    u"toString",           u"toDateString",       u"toTimeString",        u"toLocaleString",
    u"toLocaleDateString", u"toLocaleTimeString", u"getLunisolarCalendar"};

// Mostly inside the calendar, sometimes at its edges or at the ends of the integer range.
tTVInteger drawInteger(FuzzedDataProvider& input) {
  // Of the four sources, case 3 reaches the ends of std::int32_t rather than of the wider
  // tTVInteger, and case 2 puts fixed edge values next to small numbers such as 0, 24, 59 and 60.
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return input.ConsumeIntegralInRange<tTVInteger>(-60, 60);
    case 1: return input.ConsumeIntegralInRange<tTVInteger>(-4714, 1465103);
    case 2: return input.PickValueInArray({-4714, -4713, -4712, 1465101, 1465102, 1465103, 0, 24, 59, 60});
    default: return input.ConsumeIntegral<std::int32_t>();
  }
}

double drawReal(FuzzedDataProvider& input) {
  // Case 2 supplies what no range draw yields: negative zero, infinity, NaN and the smallest
  // denormal, along with a few fixed points. Case 3 can return any double the provider builds.
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return input.ConsumeFloatingPointInRange(-2.0, 2.0);
    case 1: return input.ConsumeFloatingPointInRange(-1.0, 536839000.0);
    case 2:
      return input.PickValueInArray({0.0, -0.0, 0.3, 0.5, 1.0, 2451545.0, 536838867.5, 1e15,
                                     std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::denorm_min()});
    default: return input.ConsumeFloatingPoint<double>();
  }
}

// Readings of the instance's members in the fixed order of snapshot(), so two equal snapshots mean
// that every read gave the same value.
struct Snapshot {
  std::vector<tTJSVariant> values;
  bool operator==(const Snapshot& other) const {
    if (values.size() != other.values.size()) return false;
    // A NaN real never compares equal to itself, so two NaN reals in the same slot count as equal.
    // Any other mismatch under DiscernCompare makes the snapshots differ.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!values[i].DiscernCompare(other.values[i]) &&
          !(values[i].Type() == tvtReal && std::isnan(values[i].AsReal()) && std::isnan(other.values[i].AsReal())))
        return false;
    return true;
  }
};

class Driver {
 public:
  Driver(FuzzedDataProvider& input, iTJSDispatch2* timestamp, iTJSDispatch2* other)
      : input_(input), timestamp_(timestamp), other_(other) {}

  // One draw from the input. The instance is read before and after, and a thrown std::exception
  // marks the draw refused. A refused change must leave every read as it was. Any draw that did
  // not throw, whether a change or a look, must leave year and month not both zero. A refused look
  // is not compared.
  void step() {
    ++fuzz::callCount;
    const Snapshot before = snapshot();
    bool refused = false;
    const bool changes = input_.ConsumeBool();
    try {
      changes ? change() : look();
    } catch (const std::exception&) {
      refused = true;
    }
    const Snapshot after = snapshot();
    if (refused && changes && !(before == after)) fail("a refused change altered the instance");
    if (!refused && read(u"year").AsInteger() == 0 && read(u"month").AsInteger() == 0)
      fail("a change left an instant without a date");
  }

 private:
  // Case 4 draws jdTime from [0, 1] half the time and otherwise from drawReal, which can fall far
  // outside that interval. Case 7 passes dst as the integer 0 or 1.
  void change() {
    switch (input_.ConsumeIntegralInRange(0, 9)) {
      case 0: write(input_.PickValueInArray(kFields), tTJSVariant(drawInteger(input_))); break;
      case 1: write(u"realSeconds", tTJSVariant(drawReal(input_))); break;
      case 2: write(u"jd", tTJSVariant(drawReal(input_))); break;
      case 3: write(u"mjd", tTJSVariant(drawReal(input_))); break;
      case 4:
        write(u"jdTime", tTJSVariant(input_.ConsumeBool() ? input_.ConsumeProbability<double>() : drawReal(input_)));
        break;
      case 5: call(u"add", 6, true); break;
      case 6: call(u"assign", 6, true); break;
      case 7: {
        tTJSVariant zone(input_.PickValueInArray(kZones));
        tTJSVariant dst(tTVInteger{input_.ConsumeBool()});
        tTJSVariant* arguments[] = {&zone, &dst};
        invoke(timestamp_, u"setTimezone", 2, arguments);
        break;
      }
      case 8: write(input_.ConsumeBool() ? u"tz" : u"tzFullName", tTJSVariant(input_.PickValueInArray(kZones))); break;
      default: {
        tTJSVariant value(drawReal(input_));
        write(u"realTimeCorrection", value);
        break;
      }
    }
  }

  // The read-only draws. Their results are dropped, so step() can only notice a throw or a broken
  // date afterwards.
  void look() {
    switch (input_.ConsumeIntegralInRange(0, 2)) {
      case 0: invoke(timestamp_, input_.PickValueInArray(kTexts), 0, nullptr); break;
      case 1: {
        tTJSVariant with(other_, other_);
        tTJSVariant mask(drawInteger(input_));
        tTJSVariant* arguments[] = {&with, &mask};
        invoke(timestamp_, u"compareTo", 2, arguments);
        break;
      }
      default: {  // the second instance takes a turn, so that comparisons see two values
        tTJSVariant jd(drawReal(input_));
        other_->writeMember(0, u"jd", nullptr, &jd, other_);
        break;
      }
    }
  }

  // Draws 0 to count arguments. With integers set, every argument except the last is an integer
  // and the last one is a real. For example, a draw of 3 runs i = 3, 2, 1 and gives two integers
  // followed by one real.
  void call(const char16_t* name, int count, bool integers) {
    std::vector<tTJSVariant> values;
    for (int i = input_.ConsumeIntegralInRange(0, count); i > 0; --i)
      values.emplace_back(integers && i > 1 ? tTJSVariant(drawInteger(input_)) : tTJSVariant(drawReal(input_)));
    std::vector<tTJSVariant*> arguments;
    for (tTJSVariant& value : values) arguments.push_back(&value);
    invoke(timestamp_, name, static_cast<tjs_int>(arguments.size()), arguments.data());
  }

  // Passes the object as both the target and the this object, with flag 0; the result is
  // discarded.
  void invoke(iTJSDispatch2* object, const char16_t* name, tjs_int count, tTJSVariant** arguments) {
    tTJSVariant result;
    object->invokeMember(0, name, nullptr, &result, count, arguments, object);
  }

  void write(const char16_t* name, const tTJSVariant& value) {
    timestamp_->writeMember(0, name, nullptr, &value, timestamp_);
  }

  tTJSVariant read(const char16_t* name) {
    tTJSVariant value;
    timestamp_->readMember(0, name, nullptr, &value, timestamp_);
    return value;
  }

  // Reads jd, jdTime and tz as well as the date fields, so a refused change that altered only the
  // instant or the zone still shows as a difference.
  Snapshot snapshot() {
    Snapshot shot;
    for (const char16_t* name :
         {u"jd", u"jdTime", u"tz", u"year", u"month", u"date", u"hours", u"minutes", u"realSeconds"})
      shot.values.push_back(read(name));
    return shot;
  }

  [[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "timestamp fuzzer: %s\n", what);
    std::abort();
  }

  FuzzedDataProvider& input_;
  iTJSDispatch2* timestamp_;
  iTJSDispatch2* other_;
};

// Created by the first input and never deleted, so its destructor's checks never run for this
// target. Each input compares live counts itself instead.
fuzz::Session* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!world) world = new fuzz::Session(true);  // kept: linking per input would dominate
  // Taken after the shared world exists, so only what this input creates has to be gone at the
  // end.
  const host::LiveCounts before = host::liveCounts();
  {
    // The block ends pair, first and second before the counts are compared, because these variants
    // hold references to both instances.
    tTJSVariant pair;
    const bool made = world->run(
        "Timestamp.realTimeCorrection = 0; Timestamp.realSecCmpPrecision = 5e-7; Timestamp.setDefaultTimezone(\"jst\");"
        "var first = new Timestamp(); first.assign(2000, 1, 1); var second = new Timestamp(); [first, second];",
        &pair);
    // The setup uses none of the input's bytes, so a failure here is not something the input
    // caused.
    if (!made) std::abort();
    tTJSVariant first, second;
    // The Driver borrows these objects without AddRef. first and second keep them alive until the
    // block closes.
    pair.AsObjectNoAddRef()->readIndexed(0, 0, &first, pair.AsObjectNoAddRef());
    pair.AsObjectNoAddRef()->readIndexed(0, 1, &second, pair.AsObjectNoAddRef());
    FuzzedDataProvider input(data, size);
    Driver driver(input, first.AsObjectNoAddRef(), second.AsObjectNoAddRef());
    while (input.remaining_bytes() > 0) driver.step();
  }
  // Deleting the globals lets the instances' last references go before the count check. Both the
  // setup and this line set realTimeCorrection to 0, so each input starts from the same correction
  // whatever the previous input wrote.
  world->run("delete global.first; delete global.second; Timestamp.realTimeCorrection = 0;");
  fuzz::expectLiveCounts(before);
  return 0;
}
