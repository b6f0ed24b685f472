/*
 * Writes a date and time as text after a pattern of specifier letters. FormatDateTimePattern
 * builds a TFormatter, whose constructor checks the value and splits it once; Format then walks
 * the pattern from left to right, consuming a specifier, a quoted text or one literal character at
 * a time. Shorthands such as c, t and ddddd run Format again on a fixed pattern, one level deep.
 * Names and fixed patterns are constants, so the result does not follow the system's regional
 * settings.
 */
#include "config/DateTimePattern.h"

#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace zo {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
// The patterns the shorthands expand to. They hold no c, no t and no run of five d, so an
// expansion needs no further one. The time patterns say nn and so do not depend on the rule that
// reads m as minutes.
constexpr std::string_view kShortDate = "dd/mm/yyyy";
constexpr std::string_view kLongDate = "dddd d mmmm yyyy";
constexpr std::string_view kShortTime = "hh:nn";
constexpr std::string_view kLongTime = "hh:nn:ss";

// Fills up with zeros and does not cut: 7 at width 3 gives "007", 2024 at width 2 stays "2024".
std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
  return text;
}

// The prefix must be in lower case, as the text alone is folded. i must not lie beyond the end, or
// the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, std::size_t i, std::string_view prefix) {
  if (text.size() - i < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(text[i + k])) != prefix[k]) return false;
  return true;
}

class TFormatter {
 public:
  explicit TFormatter(TDateTime value) : value_(value) {
    // Written as a negated range test so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(value.days > -693594.0 && value.days < 2958466.0)) throw std::invalid_argument("date out of range");
    parts_ = DecodeDateTime(value);
    // Day 1 (1899-12-31) was a Sunday.
    const long day = static_cast<long>(std::floor(value.days));
    // The added 7 keeps the remainder from being negative for days before 1: day 0 gives (-1 + 7)
    // % 7 = 6, a Saturday.
    weekDay_ = static_cast<int>(((day - 1) % 7 + 7) % 7);
  }

  std::string Format(std::string_view format, int depth = 0) {
    std::string out;
    bool afterHour = false;
    // The branches advance i themselves. Those that reach the end of the body clear afterHour; the
    // ones that continue keep it.
    for (std::size_t i = 0; i < format.size();) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
      const std::size_t run = RunLength(format, i);
      if (c == '"' || c == '\'') {
        // The same quote character has to close the text, so the other kind can stand inside it.
        // The text is copied unchanged, letters that are specifiers included.
        const std::size_t end = format.find(format[i], i + 1);
        if (end == std::string_view::npos) throw std::invalid_argument("unterminated quote in date format");
        out += format.substr(i + 1, end - i - 1);
        i = end + 1;
      } else if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "ampm")) {
        out += parts_.hour < 12 ? "AM" : "PM";
        i += StartsWithNoCase(format, i, "am/pm") ? 5 : 4;
      } else if (StartsWithNoCase(format, i, "a/p")) {
        out += parts_.hour < 12 ? "a" : "p";
        i += 3;
      } else if (c == 'c' && depth == 0) {
        out += Format(kShortDate, 1);
        // A value at exactly midnight has no fraction and gives the date alone.
        if (value_.days != std::floor(value_.days)) out += " " + Format(kLongTime, 1);
        ++i;
      } else if (c == 'd') {
        out += Days(run, depth);
        i += run;
      } else if (c == 'm') {
        const std::size_t n = std::min<std::size_t>(run, 4);
        // An m right after an hour means minutes: "hh:mm" at 9:05 gives "09:05", but in "hh/mm"
        // the slash ends the hour's effect and mm is the month. At most four letters are taken in
        // one go.
        out += afterHour ? Padded(parts_.minute, n >= 2 ? 2 : 1) : Month(n);
        i += n;
      } else if (c == 'y') {
        // One or two letters give the last two digits, longer runs the full year: 2007 becomes
        // "07" or "2007".
        out += run <= 2 ? Padded(parts_.year % 100, 2) : Padded(parts_.year, 4);
        i += run;
      } else if (c == 'h') {
        out += Padded(HourOfFormat(format), run >= 2 ? 2 : 1);
        i += std::min<std::size_t>(run, 2);
        afterHour = true;
        continue;
      } else if (c == 'n') {
        out += Padded(parts_.minute, run >= 2 ? 2 : 1);
        i += std::min<std::size_t>(run, 2);
      } else if (c == 's') {
        out += Padded(parts_.second, run >= 2 ? 2 : 1);
        i += std::min<std::size_t>(run, 2);
      } else if (c == 'z') {
        out += Padded(parts_.millisecond, run >= 3 ? 3 : 1);
        i += run >= 3 ? 3 : 1;
      } else if (c == 't' && depth == 0) {
        out += Format(run >= 2 ? kLongTime : kShortTime, 1);
        i += std::min<std::size_t>(run, 2);
      } else {
        out += format[i];
        ++i;
        if (c == ' ' || c == ':' ) continue;  // "h:m" still means minutes
      }
      afterHour = false;
    }
    return out;
  }

 private:
  static std::size_t RunLength(std::string_view format, std::size_t i) {
    const auto lower = [](char ch) { return std::tolower(static_cast<unsigned char>(ch)); };
    std::size_t n = 1;
    while (i + n < format.size() && lower(format[i + n]) == lower(format[i])) ++n;
    return n;
  }

  // A 12-hour clock when the format has an am/pm specifier.
  int HourOfFormat(std::string_view format) const {
    for (std::size_t i = 0; i < format.size(); ++i) {
      if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
          StartsWithNoCase(format, i, "ampm")) {
        const int h = parts_.hour % 12;
        return h == 0 ? 12 : h;
      }
    }
    return parts_.hour;
  }

  std::string Days(std::size_t run, int depth) {
    switch (run) {
      case 1: return std::to_string(parts_.day);
      case 2: return Padded(parts_.day, 2);
      case 3: return std::string(kDayNames[weekDay_]).substr(0, 3);
      case 4: return kDayNames[weekDay_];
      // Five letters stand for the short date and longer runs for the long one. The depth test
      // bounds the recursion: inside an expansion such a run gives nothing.
      case 5: return depth == 0 ? Format(kShortDate, 1) : std::string();
      default: return depth == 0 ? Format(kLongDate, 1) : std::string();
    }
  }

  std::string Month(std::size_t n) const {
    switch (n) {
      case 1: return std::to_string(parts_.month);
      case 2: return Padded(parts_.month, 2);
      case 3: return std::string(kMonthNames[parts_.month - 1]).substr(0, 3);
      default: return kMonthNames[parts_.month - 1];
    }
  }

  TDateTime value_;
  TDateTimeParts parts_;
  int weekDay_ = 0;
};

}  // namespace

// The value is checked before the pattern is read, so a date out of range throws
// std::invalid_argument even for an empty pattern. For example, day 1.5 with "dddd hh:nn" gives
// "Sunday 12:00".
std::string FormatDateTimePattern(std::string_view format, TDateTime value) {
  return TFormatter(value).Format(format);
}

}  // namespace zo
