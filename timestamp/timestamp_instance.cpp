// TimestampInstance: every change goes through setInstant, which keeps instant and fields together.
#include "timestamp/timestamp_instance.h"

#include <cmath>

#include "timestamp/utc_clock.h"

namespace {

constexpr double kModifiedJulianDateEpoch = 2400000.0;  // plus the half day kept in the fraction

}  // namespace

TimestampInstance::TimestampInstance() : zone_(defaultZone() ? defaultZone() : &utcZone) {
  // Start from a valid instant so that even a clock the calendar cannot hold leaves sane fields.
  (void)assignJulianDate(2451545.0);
  (void)setNow();
}

TimestampInstance::TimestampInstance(const TimeZoneEntry& zone, double jd) : zone_(&zone) {
  (void)assignJulianDate(jd);
}

Rejection TimestampInstance::setNow() {
  const UtcClockReading now = readUtcClock();
  const std::optional<JulianInstant> instant =
      toJulianDate(0, now.year, now.month, now.day, now.hour, now.minute, now.seconds);
  if (!instant) return RejectedDate{kRejectedJulianDate};
  return setInstant(instant->jd, instant->jdTime);
}

Rejection TimestampInstance::setFromFields(std::int32_t year, std::int32_t month, std::int32_t date, std::int32_t hours,
                                           std::int32_t minutes, double seconds) {
  const std::optional<JulianInstant> instant =
      toJulianDate(zone_->tzSeconds, year, month, date, hours, minutes, seconds);
  if (!instant) return RejectedDate{kRejectedJulianDate};
  return setInstant(instant->jd, instant->jdTime);
}

Rejection TimestampInstance::setInstant(double jd, double jdTime) {
  // Infinity is no date either; storing it would leave a jdTime of NaN behind.
  if (!(jd > 0.0) || !std::isfinite(jd)) return RejectedDate{jd};
  return commit(jd, jdTime, *zone_);
}

// Fields first, then the state: an instant whose local day the calendar cannot hold is refused
// before anything is stored, so no instance ever reads year, month and date 0.
Rejection TimestampInstance::commit(double jd, double jdTime, const TimeZoneEntry& zone) {
  const std::optional<LocalFields> fields = fromJulianDate(jd, jdTime, zone.tzSeconds, realTimeCorrection);
  if (!fields) return RejectedDate{kRejectedJulianDate};
  jd_ = jd;
  jdTime_ = jdTime;
  zone_ = &zone;
  fields_ = *fields;
  fieldsValid_ = true;
  return std::nullopt;
}

Rejection TimestampInstance::assignJulianDate(double value) {
  const JulianInstant instant = instantFromJulianDate(value);
  return setInstant(instant.jd, instant.jdTime);
}

// The fraction is taken from the MJD itself: adding 2400000.5 first would round it to the ~40 us
// resolution of a Julian Date.
Rejection TimestampInstance::assignModifiedJulianDate(double value) {
  if (!std::isfinite(value)) return setInstant(value + kModifiedJulianDateEpoch + 0.5, 0.0);
  double day = std::floor(value);
  double fraction = (value - day) + 0.5;
  if (fraction >= 1.0) {
    fraction -= 1.0;
    day += 1.0;
  }
  return setInstant(day + kModifiedJulianDateEpoch + fraction, fraction);
}

// The day is the one under jd and jdTime together: floor(jd) alone may already have rounded up.
Rejection TimestampInstance::assignJdTime(double value) {
  const double day = std::nearbyint(jd_ - jdTime_);
  return setInstant(day + value, value);
}

LocalFields TimestampInstance::uncorrectedFields() const {
  if (realTimeCorrection == 0.0) return fields_;
  return fromJulianDate(jd_, jdTime_, zone_->tzSeconds).value_or(fields_);
}

// The other fields come uncorrected: realTimeCorrection changes what is shown, and assigning one
// field must not move the instant by the correction.
Rejection TimestampInstance::assignField(TimestampField field, std::int32_t value) {
  LocalFields f = uncorrectedFields();
  switch (field) {
    case TimestampField::Year: f.year = value; break;
    case TimestampField::Month: f.month = value; break;
    case TimestampField::Date: f.date = value; break;
    case TimestampField::Hours: f.hours = value; break;
    case TimestampField::Minutes: f.minutes = value; break;
    case TimestampField::Seconds: f.realSeconds = value; break;
  }
  return setFromFields(f.year, f.month, f.date, f.hours, f.minutes, f.realSeconds);
}

Rejection TimestampInstance::assignRealSeconds(double value) {
  const LocalFields f = uncorrectedFields();
  return setFromFields(f.year, f.month, f.date, f.hours, f.minutes, value);
}

Rejection TimestampInstance::setZone(const TimeZoneEntry& zone) { return commit(jd_, jdTime_, zone); }

Rejection TimestampInstance::addTo(std::int32_t years, std::int32_t months, std::int32_t days, std::int32_t hours,
                                   std::int32_t minutes, double seconds) {
  const std::optional<JulianInstant> moved =
      ::addTo(JulianInstant{jd_, jdTime_}, zone_->tzSeconds, years, months, days, hours, minutes, seconds);
  if (!moved) return RejectedDate{kRejectedJulianDate};
  return setInstant(moved->jd, moved->jdTime);
}

std::int32_t TimestampInstance::compareFields(const TimestampInstance& other, std::uint32_t mask) const {
  return ::compareFields(fields_, other.fields_, mask, realSecCmpPrecision);
}
