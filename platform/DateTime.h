#pragma once
// Date-times as the stored date fields count them: days since 1899-12-30 with
// the time of day as the fraction, in local time. Database time stamps, cache
// file times and rule values all use this one form, so they compare directly.

#include <chrono>
#include <climits>
#include <compare>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

// The UTC offset of a date-time that names no instant of its own.
inline constexpr int kNoUtcOffset = INT_MIN;

struct TDateTime {
  double days = 0;
  // The microseconds after the millisecond `days` holds (0-999): servers
  // that keep them tell apart what a double of days cannot.
  int microsecond = 0;
  // Seconds east of UTC of the local time `days` holds, where it was read
  // with its instant (a time stamp with a zone): the local time shown, the
  // instant telling apart the two passes of an hour repeated at the end of
  // summer time.
  int utcOffset = kNoUtcOffset;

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
// PostgreSQL's 'infinity' and '-infinity': after and before every date.
inline constexpr TDateTime kEndlessFuture{std::numeric_limits<double>::infinity()};
inline constexpr TDateTime kEndlessPast{-std::numeric_limits<double>::infinity()};

// Nullopt when the parts do not form a valid date (years 1..9999) and time.
std::optional<TDateTime> EncodeDateTime(const TDateTimeParts& parts);
// The parts of a date-time, the time rounded to the millisecond. A value
// outside the range gives the nearest end of it; NaN gives day 0.
TDateTimeParts DecodeDateTime(TDateTime value);

TDateTime LocalDateTime(std::chrono::system_clock::time_point time);
TDateTime NowLocal();
// A file's last-write time as a local date-time.
TDateTime FileTimeToLocal(std::filesystem::file_time_type time);

// Compares two date-times, at least one with a UTC offset, as the instants
// they name; one without names the instant of its local time in the local
// zone, as a server reads a time without zone in the session's zone: in an
// hour repeated, the later pass; in an hour skipped, by the offset before.
int CompareInstants(TDateTime a, TDateTime b);
// The local time with the UTC offset of the local zone it has there.
TDateTime WithLocalUtcOffset(TDateTime value);

// "yyyy-mm-dd hh:mm:ss", followed by ".zzz" when the milliseconds are not 0
// (".zzzuuu" when the microseconds are not): the form every SQL engine and
// the cache file accept; "infinity" and "-infinity" for the endless ends.
std::string FormatIsoDateTime(TDateTime value);
// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.ffffff]]" (also with "T") and
// "hh:mm[:ss[.ffffff]]", digits past the microsecond cut off, and "infinity"
// and "-infinity"; nullopt for anything else.
std::optional<TDateTime> ParseIsoDateTime(std::string_view text);
// A time stamp with its UTC offset as PostgreSQL writes one:
// "yyyy-mm-dd hh:mm:ss[.ffffff]" and "+hh", "+hh:mm" or "+hh:mm:ss" (or "-").
std::optional<TDateTime> ParseZonedDateTime(std::string_view text);
// A date-time in either form: with its UTC offset, or without one.
std::optional<TDateTime> ParseDateTimeText(std::string_view text);
// "+hh:mm", or "+hh:mm:ss" when the seconds are not 0 ("-" west of UTC).
std::string FormatUtcOffset(int seconds);

}  // namespace zo
