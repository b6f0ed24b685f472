#pragma once
// Date-time texts by a picture format, as the rules' formulas and the texts
// stored by them expect. Specifiers (any letter case): d dd ddd
// dddd ddddd dddddd, m mm mmm mmmm (minutes right after an hour), yy yyyy,
// h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" and ":" the
// separators; quoted texts are copied. Day and month names are English,
// the short date "dd/mm/yyyy", the long date "dddd d mmmm yyyy", the short
// time "hh:nn" and the long time "hh:nn:ss".

#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace zo {

// Throws std::invalid_argument for an unterminated quote or a date outside
// the years 1..9999.
std::string FormatDateTimePattern(std::string_view format, TDateTime value);

}  // namespace zo
