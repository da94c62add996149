// Text forms built with the C printf rules (through the UTF-16 formatter), from the stored fields.
#include "timestamp/timestamp_text.h"

#include <cmath>
#include <cstdlib>

#include "text/utf16_format.h"

using vornex::formatText;

namespace {

std::u16string isoDate(const LocalFields& f) { return formatText(u"%04d-%02d-%02d", f.year, f.month, f.date); }

std::u16string isoTime(const LocalFields& f, std::int32_t tzSeconds) {
  return formatText(u"%02d:%02d:%06.3f", f.hours, f.minutes, f.realSeconds) + zoneSuffix(tzSeconds);
}

std::u16string japaneseDate(const LocalFields& f) { return formatText(u"%d年%d月%d日", f.year, f.month, f.date); }

std::u16string japaneseTime(const LocalFields& f) { return formatText(u"%d時%d分%d秒", f.hours, f.minutes, f.seconds); }

}  // namespace

std::u16string timestampText(TimestampTextForm form, bool japanese, const LocalFields& fields, std::int32_t tzSeconds) {
  switch (form) {
    case TimestampTextForm::Date: return japanese ? japaneseDate(fields) : isoDate(fields);
    case TimestampTextForm::Time: return japanese ? japaneseTime(fields) : isoTime(fields, tzSeconds);
    case TimestampTextForm::DateAndTime: break;
  }
  if (japanese) return japaneseDate(fields) + u" " + japaneseTime(fields);
  return isoDate(fields) + u"T" + isoTime(fields, tzSeconds);
}

// The sign is written on its own: printed with the hours, it would vanish for offsets under an
// hour west of UT (-2670 s would read +00:44).
std::u16string zoneSuffix(std::int32_t tzSeconds) {
  if (tzSeconds == 0) return u"Z";
  const std::int64_t magnitude = std::llabs(std::int64_t{tzSeconds});
  const int hours = static_cast<int>(magnitude / 3600);
  const int minutes = static_cast<int>(magnitude % 3600 / 60);
  return formatText(u"%c%02d:%02d", tzSeconds < 0 ? u'-' : u'+', hours, minutes);
}

std::u16string truncatedDecimal(double value) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value < 0 ? u"-Infinity" : u"Infinity";
  const double whole = std::trunc(value);
  return formatText(u"%.0f", whole == 0.0 ? 0.0 : whole);  // no "-0"
}
