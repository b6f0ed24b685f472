#pragma once
// Date-times as the stored date fields count them: days since 1899-12-30 with
// the time of day as the fraction, in local time. Database time stamps, cache
// file times and rule values all use this one form, so they compare directly.

#include <chrono>
#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

struct TDateTime {
  double days = 0;
  // The microseconds after the millisecond `days` holds (0-999): servers
  // that keep them tell apart what a double of days cannot.
  int microsecond = 0;

  friend auto operator<=>(const TDateTime&, const TDateTime&) = default;
};

inline constexpr double kDateTimeSecond = 1.0 / 86400.0;

struct TDateTimeParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, millisecond = 0;
  int microsecond = 0;  // after the millisecond
};

// The range of dates: 0001-01-01 00:00 to the last millisecond of 9999-12-31.
inline constexpr TDateTime kMinDateTime{-693593.0};
inline constexpr TDateTime kMaxDateTime{2958465.0 + 86399999.0 / 86400000.0};
// A finite value inside that range.
bool IsValidDateTime(TDateTime value);

// Nullopt when the parts do not form a valid date (years 1..9999) and time.
std::optional<TDateTime> EncodeDateTime(const TDateTimeParts& parts);
// The parts of a date-time, the time rounded to the millisecond. A value
// outside the range gives the nearest end of it; NaN gives day 0.
TDateTimeParts DecodeDateTime(TDateTime value);

TDateTime LocalDateTime(std::chrono::system_clock::time_point time);
TDateTime NowLocal();
// A file's last-write time as a local date-time.
TDateTime FileTimeToLocal(std::filesystem::file_time_type time);

// "yyyy-mm-dd hh:mm:ss", followed by ".zzz" when the milliseconds are not 0
// (".zzzuuu" when the microseconds are not): the form every SQL engine and
// the cache file accept.
std::string FormatIsoDateTime(TDateTime value);
// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.ffffff]]" (also with "T") and
// "hh:mm[:ss[.ffffff]]", digits past the microsecond cut off; nullopt for
// anything else.
std::optional<TDateTime> ParseIsoDateTime(std::string_view text);

}  // namespace zo
