// The state behind one Timestamp: an instant, the zone it is viewed in, and its local fields.
#pragma once

#include <cstdint>
#include <optional>

#include "timestamp/julian_date.h"
#include "timestamp/time_zone.h"

// A refused change. The invalid-date message shows `shownJulianDate` truncated toward zero
// (kRejectedJulianDate for fields that do not name a supported date).
struct RejectedDate {
  double shownJulianDate;
};
inline constexpr double kRejectedJulianDate = -1.0;
// Empty when the change went through.
using Rejection = std::optional<RejectedDate>;

enum class TimestampField { Year, Month, Date, Hours, Minutes, Seconds };

class TimestampInstance {
 public:
  // Shared by every instance: the tolerance of the "s" comparison (seconds) and the amount
  // (days) added to the time of day before it is shown.
  static inline double realSecCmpPrecision = 5e-07;
  static inline double realTimeCorrection = 0.0;
  // Which lunisolar calendar getLunisolarCalendar gives: 0 the classic one, 1 the almanac one.
  static inline std::int32_t lunisolarMode = 0;

  // The current instant in the default zone.
  TimestampInstance();
  // An instant in a zone; for callers that must not depend on the clock.
  TimestampInstance(const TimeZoneEntry& zone, double jd);

  double jd() const { return jd_; }
  double jdTime() const { return jdTime_; }
  double mjd() const { return jd_ - 2400000.5; }
  const TimeZoneEntry& zone() const { return *zone_; }
  const LocalFields& fields() const { return fields_; }
  // False only for an instance constructed at an instant without a supported local date.
  bool fieldsValid() const { return fieldsValid_; }
  std::int32_t lastDay() const { return lastDayOfMonth(fields_.year, fields_.month); }
  bool isLeapDay() const { return fields_.isLeapYear && fields_.month == 2 && fields_.date == 29; }

  // Every change below either succeeds with the fields recomputed or returns the rejection and
  // leaves the instance as it was. An instant whose local day lies outside the supported range
  // is refused with -1 shown, whichever change leads there.
  [[nodiscard]] Rejection setNow();
  [[nodiscard]] Rejection setFromFields(std::int32_t year, std::int32_t month, std::int32_t date, std::int32_t hours,
                                        std::int32_t minutes, double seconds);
  [[nodiscard]] Rejection setInstant(double jd, double jdTime);
  [[nodiscard]] Rejection assignJulianDate(double value);
  [[nodiscard]] Rejection assignModifiedJulianDate(double value);
  // The caller has checked 0 <= value < 1; the day stays, the time of day becomes value.
  [[nodiscard]] Rejection assignJdTime(double value);
  // One local field replaced, the others kept (Seconds drops the fraction).
  [[nodiscard]] Rejection assignField(TimestampField field, std::int32_t value);
  [[nodiscard]] Rejection assignRealSeconds(double value);
  [[nodiscard]] Rejection setZone(const TimeZoneEntry& zone);
  [[nodiscard]] Rejection addTo(std::int32_t years, std::int32_t months, std::int32_t days, std::int32_t hours,
                                std::int32_t minutes, double seconds);

  // compareFields of the local fields of both, with the class-wide tolerance.
  std::int32_t compareFields(const TimestampInstance& other, std::uint32_t mask) const;

  // The qualified name of the script member running on this instance, the context of its errors.
  const char16_t* currentMember = nullptr;

 private:
  [[nodiscard]] Rejection commit(double jd, double jdTime, const TimeZoneEntry& zone);
  // The local fields without realTimeCorrection: the base that field assignments modify.
  LocalFields uncorrectedFields() const;

  double jd_ = 0.0;
  double jdTime_ = 0.0;
  const TimeZoneEntry* zone_;
  LocalFields fields_{};
  bool fieldsValid_ = false;
};
