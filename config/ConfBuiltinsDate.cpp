// LV_* built-ins of date-times: real numbers of days since 1899-12-30 with
// the time of day as the fraction. Argument errors are raised; an invalid
// value or format gives nil.

#include <cmath>
#include <cstdint>

#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "config/DateTimePattern.h"
#include "lisp/LvListBuilder.h"
#include "platform/DateTime.h"

namespace zo::conf_builtins {

using namespace conf_args;

// Converts between date-time numbers and their text or parts, and compares two of them. Each
// built-in checks and reads its arguments first, outside Guarded, so that their errors are raised,
// then computes inside it. The calls share no state.
TLvCell* FormatDateTime(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_FormatDateTime";
  CheckArgCount(kName, arguments, 2);
  Check(kName, arguments, 0, kStr);
  Check(kName, arguments, 1, kNumber);
  const std::string format = Text(arguments, 0);
  const double value = Float(arguments, 1);
  return Guarded([&] { return NewStr(FormatDateTimePattern(format, TDateTime{value})); });
}

TLvCell* CompareDateTime(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_CompareDateTime";
  CheckArgCount(kName, arguments, 2);
  Check(kName, arguments, 0, kNumber);
  Check(kName, arguments, 1, kNumber);
  const double a = Float(arguments, 0);
  const double b = Float(arguments, 1);
  return Guarded([&]() -> TLvCell* {
    constexpr double kMillisecond = 1.0 / 86400000.0;
    // Comparisons with NaN are false, so without this test it would come out as 1.
    if (std::isnan(a) || std::isnan(b)) return nullptr;
    // Values less than a millisecond apart count as equal, which absorbs rounding in the day
    // fraction; 45000.25 against 45000.5 gives -1.
    if (std::fabs(a - b) < kMillisecond) return NewInt(0);
    return NewInt(a < b ? -1 : 1);
  });
}

TLvCell* EncodeDateTime(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_EncodeDateTime";
  CheckArgCount(kName, arguments, 7);
  for (int i = 0; i < 7; ++i) Check(kName, arguments, i, kInt);
  // Each part is taken as an unsigned 16-bit number, so -1 reads as 65535.
  int part[7];
  for (int i = 0; i < 7; ++i) part[i] = static_cast<std::uint16_t>(Integer(arguments, i));
  return Guarded([&]() -> TLvCell* {
    // The qualified name picks the date conversion of zo, not this built-in of the same name.
    const std::optional<TDateTime> value =
        zo::EncodeDateTime({part[0], part[1], part[2], part[3], part[4], part[5], part[6]});
    return value ? NewReal(value->days) : nullptr;
  });
}

TLvCell* DecodeDateTime(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_DecodeDateTime";
  CheckArgCount(kName, arguments, 1);
  Check(kName, arguments, 0, kNumber);
  const double value = Float(arguments, 0);
  return Guarded([&]() -> TLvCell* {
    // Limits the days to the years 1 to 9999; written as a negated range, the test also turns NaN
    // away.
    if (!(value > -693594.0 && value < 2958466.0)) return nullptr;
    const TDateTimeParts p = zo::DecodeDateTime(TDateTime{value});
    TLvListBuilder list(Cmm());
    // The list order matches the argument order of LV_EncodeDateTime.
    for (const int n : {p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond})
      list.AppendCell(NewInt(n));
    return list.List();
  });
}

}  // namespace zo::conf_builtins
