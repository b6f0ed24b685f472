/*
 * Converts between calendar fields, ISO text, system clock times and TDateTime, whose `days` hold
 * the date and the time down to the millisecond, with microseconds and UTC offset in fields of
 * their own. The parsers check only the shape of a text and leave the ranges of date and time to
 * EncodeDateTime, which refuses bad values, whereas DecodeDateTime clamps them. CompareInstants
 * gives values without an offset the local one first, so that both sides are measured against UTC.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zo {
namespace {

// Days from 0001-01-01 to 1899-12-30 in the proleptic Gregorian calendar:
// day 0 is 1899-12-30, as the stored date fields count.
constexpr long kEpochOffset = 693593;

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// `month` must be 1 to 12, since it indexes the table; EncodeDateTime tests it before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Adds a leap day for every fourth year, less the centuries, plus every fourth century. For 1970
// that is 718685 + 492 - 19 + 4 = 719162, and less kEpochOffset it gives 25569, the value of
// kUnixEpochDay.
long DaysBeforeYear(int year) {
  const long y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

long DaysBeforeMonth(int year, int month) {
  long days = 0;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days;
}

// Reads exactly `digits` digits, with no sign or blank allowed. `pos` moves only on success.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, int& value) {
  if (pos + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += digits;
  return true;
}

bool ReadSeparator(std::string_view text, std::size_t& pos, char separator) {
  if (pos >= text.size() || text[pos] != separator) return false;
  ++pos;
  return true;
}

// Accepts HH:MM, HH:MM:SS and HH:MM:SS with a fraction, and succeeds only when the text ends
// there.
bool ReadTime(std::string_view text, std::size_t& pos, TDateTimeParts& parts) {
  if (!ReadNumber(text, pos, 2, parts.hour) || !ReadSeparator(text, pos, ':') ||
      !ReadNumber(text, pos, 2, parts.minute))
    return false;
  if (pos == text.size()) return true;
  if (!ReadSeparator(text, pos, ':') || !ReadNumber(text, pos, 2, parts.second)) return false;
  if (pos == text.size()) return true;
  if (!ReadSeparator(text, pos, '.')) return false;
  // Fractions of any length; the microseconds are kept.
  int microseconds = 0;
  const std::size_t start = pos;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    if (pos - start < 6) microseconds = microseconds * 10 + (text[pos] - '0');
  // Pads short fractions to six digits: ".5" becomes 500000, thus 500 ms and 0 µs. Digits after
  // the sixth are cut off, not rounded.
  for (std::size_t digits = pos - start; digits < 6; ++digits) microseconds *= 10;
  parts.millisecond = microseconds / 1000;
  parts.microsecond = microseconds % 1000;
  // A point without a digit after it is refused.
  return pos > start && pos == text.size();
}

}  // namespace

std::optional<TDateTime> EncodeDateTime(const TDateTimeParts& p) {
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
      p.minute > 59 || p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999 ||
      p.microsecond < 0 || p.microsecond > 999)
    return std::nullopt;
  const long days = DaysBeforeYear(p.year) + DaysBeforeMonth(p.year, p.month) + p.day - 1 -
                    kEpochOffset;
  const double milliseconds = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  // A double near 45,000 days has steps of about 0.6 µs, too coarse to hold microseconds exactly,
  // so they stay in their own field.
  return TDateTime{static_cast<double>(days) + milliseconds / 86400000.0, p.microsecond};
}

bool IsValidDateTime(TDateTime value) {
  return std::isfinite(value.days) && value.days >= kMinDateTime.days && value.days <= kMaxDateTime.days;
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  TDateTimeParts parts;
  if (std::isnan(value.days)) return parts;
  // Tested before the clamp below: a value moved to a limit must not keep the microseconds of its
  // former time.
  if (value.days >= kMinDateTime.days && value.days <= kMaxDateTime.days)
    parts.microsecond = std::clamp(value.microsecond, 0, 999);
  value.days = std::clamp(value.days, kMinDateTime.days, kMaxDateTime.days);
  // Rounding down keeps the time of day positive before day 0: -0.25 is day -1 plus 0.75, thus
  // 1899-12-29 18:00.
  double whole = std::floor(value.days);
  long long milliseconds = std::llround((value.days - whole) * 86400000.0);
  // Rounding to milliseconds can fill the whole day; without the carry the hour would come out as
  // 24.
  if (milliseconds >= 86400000) {
    whole += 1;
    milliseconds -= 86400000;
  }
  long days = static_cast<long>(whole) + kEpochOffset;  // days since 0001-01-01
  // Dividing by 366 never overshoots the year, so the loop only has to step up: 719162 starts at
  // 1965 and ends at 1970.
  int year = static_cast<int>(days / 366) + 1;
  while (DaysBeforeYear(year + 1) <= days) ++year;
  days -= DaysBeforeYear(year);
  int month = 1;
  while (days >= DaysInMonth(year, month)) days -= DaysInMonth(year, month++);
  parts.year = year;
  parts.month = month;
  parts.day = static_cast<int>(days) + 1;
  parts.hour = static_cast<int>(milliseconds / 3600000);
  parts.minute = static_cast<int>(milliseconds / 60000 % 60);
  parts.second = static_cast<int>(milliseconds / 1000 % 60);
  parts.millisecond = static_cast<int>(milliseconds % 1000);
  return parts;
}

TDateTime LocalDateTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounds down for times before 1970 too, so the milliseconds left over below are 0 to 999.
  const auto seconds = floor<std::chrono::seconds>(time);
  const std::time_t clock = system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&clock, &local);
  // A leap second, which the C library may report as 60, is held at 59 because EncodeDateTime
  // refuses more.
  TDateTimeParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, std::min(local.tm_sec, 59),
                       static_cast<int>(duration_cast<milliseconds>(time - seconds).count())};
  return EncodeDateTime(parts).value_or(TDateTime{});
}

TDateTime NowLocal() { return LocalDateTime(std::chrono::system_clock::now()); }

TDateTime FileTimeToLocal(std::filesystem::file_time_type time) {
  return LocalDateTime(std::chrono::file_clock::to_sys(time));
}

namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr long kUnixEpochDay = 25569;

// Whole milliseconds remove the tiny errors of the day fraction, so equal times compare equal.
std::int64_t WallMilliseconds(TDateTime value) { return std::llround(value.days * 86400000.0); }

int LocalUtcOffsetAt(std::time_t instant) {
  std::tm local{};
  localtime_r(&instant, &local);
  return static_cast<int>(local.tm_gmtoff);
}

// The UTC offset of a local time in the local zone. Around a change of
// offset, the offsets a day before and after are the candidates: the one
// after is taken where it fits (in an hour repeated both do), the one before
// otherwise (in an hour skipped neither does).
int LocalUtcOffsetOf(TDateTime wall) {
  // Reads the wall time as if it were UTC: 25569.5 gives 43200. The true instant is this value
  // less the offset sought.
  const auto seconds = static_cast<std::time_t>(
      std::floor(static_cast<double>(WallMilliseconds(wall)) / 1000.0) - kUnixEpochDay * 86400.0);
  const int before = LocalUtcOffsetAt(seconds - 86400), after = LocalUtcOffsetAt(seconds + 86400);
  if (before == after) return before;
  // With a change at 01:00 UTC from +2 h to +1 h, the repeated 02:30 is tried as 01:30 UTC, where
  // +1 h holds, and gets +1 h. With a change from +1 h to +2 h, the skipped 02:30 is tried as
  // 00:30 UTC, where +2 h does not hold yet, and gets +1 h.
  return LocalUtcOffsetAt(seconds - after) == after ? after : before;
}

}  // namespace

// An offset already present is kept, and a value outside the valid range comes back unchanged.
TDateTime WithLocalUtcOffset(TDateTime value) {
  if (value.utcOffset == kNoUtcOffset && IsValidDateTime(value)) value.utcOffset = LocalUtcOffsetOf(value);
  return value;
}

int CompareInstants(TDateTime a, TDateTime b) {
  // An endless end has no wall time to take an offset at.
  if (std::isinf(a.days) || std::isinf(b.days)) return a.days < b.days ? -1 : a.days > b.days ? 1 : 0;
  a = WithLocalUtcOffset(a);
  b = WithLocalUtcOffset(b);
  // Taking the offset away gives UTC: 12:00 at +02:00 and 10:00 at +00:00 are the same instant.
  const std::int64_t x = WallMilliseconds(a) - std::int64_t{a.utcOffset} * 1000;
  const std::int64_t y = WallMilliseconds(b) - std::int64_t{b.utcOffset} * 1000;
  if (x != y) return x < y ? -1 : 1;
  return a.microsecond < b.microsecond ? -1 : a.microsecond > b.microsecond ? 1 : 0;
}

// Writes only as much of the fraction as is needed: 5 ms and 7 µs give ".005007", 5 ms alone
// ".005". The UTC offset is not written.
std::string FormatIsoDateTime(TDateTime value) {
  if (std::isinf(value.days)) return value.days > 0 ? "infinity" : "-infinity";
  const TDateTimeParts p = DecodeDateTime(value);
  char text[64];
  if (p.microsecond != 0)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond, p.microsecond);
  else if (p.millisecond != 0)
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second, p.millisecond);
  else
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
  return text;
}

std::optional<TDateTime> ParseIsoDateTime(std::string_view text) {
  if (text == "infinity") return kEndlessFuture;
  if (text == "-infinity") return kEndlessPast;
  TDateTimeParts parts;
  std::size_t pos = 0;
  // A time alone is placed on day 0, so `days` is just the fraction: "06:00" gives 0.25.
  if (text.size() >= 5 && text[2] == ':') {
    if (!ReadTime(text, pos, parts)) return std::nullopt;
    parts.year = 1899, parts.month = 12, parts.day = 30;
    return EncodeDateTime(parts);
  }
  if (!ReadNumber(text, pos, 4, parts.year) || !ReadSeparator(text, pos, '-') ||
      !ReadNumber(text, pos, 2, parts.month) || !ReadSeparator(text, pos, '-') ||
      !ReadNumber(text, pos, 2, parts.day))
    return std::nullopt;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
    ++pos;
    if (!ReadTime(text, pos, parts)) return std::nullopt;
  }
  // Refuses dates that have the right shape but do not exist, such as 2023-02-30.
  return EncodeDateTime(parts);
}

std::optional<TDateTime> ParseZonedDateTime(std::string_view text) {
  // A date and time with seconds take 19 characters, so a sign before that is a hyphen of the date
  // or follows a shorter time, and the text does not count as zoned.
  const std::size_t sign = text.find_last_of("+-");
  if (sign == std::string_view::npos || sign < 19) return std::nullopt;
  std::optional<TDateTime> value = ParseIsoDateTime(text.substr(0, sign));
  int hours = 0, minutes = 0, seconds = 0;
  std::size_t pos = sign + 1;
  if (!value || !ReadNumber(text, pos, 2, hours)) return std::nullopt;
  // Minutes and seconds are optional: "+02", "+05:30" and "+05:30:15" all pass.
  if (pos < text.size() && (!ReadSeparator(text, pos, ':') || !ReadNumber(text, pos, 2, minutes)))
    return std::nullopt;
  if (pos < text.size() && (!ReadSeparator(text, pos, ':') || !ReadNumber(text, pos, 2, seconds)))
    return std::nullopt;
  if (pos != text.size() || minutes > 59 || seconds > 59) return std::nullopt;
  const int offset = (hours * 60 + minutes) * 60 + seconds;
  // The sign covers the whole offset: "-03:30" gives -12600, not -3 h plus 30 min.
  value->utcOffset = text[sign] == '-' ? -offset : offset;
  return value;
}

std::optional<TDateTime> ParseDateTimeText(std::string_view text) {
  // A text refused as zoned, "-infinity" among them, gets its second chance as a plain one.
  if (std::optional<TDateTime> zoned = ParseZonedDateTime(text)) return zoned;
  return ParseIsoDateTime(text);
}

std::string FormatUtcOffset(int seconds) {
  // Dividing the magnitude keeps the minus sign out of the minutes: -12600 gives "-03:30".
  const int magnitude = std::abs(seconds);
  char text[16];
  if (magnitude % 60 != 0)
    std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", seconds < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60, magnitude % 60);
  else
    std::snprintf(text, sizeof text, "%c%02d:%02d", seconds < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
  return text;
}

}  // namespace zo
