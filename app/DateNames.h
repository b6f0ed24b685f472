#pragma once
// Month and day names of the run's date texts, in the user's language once
// the start-up has loaded them from the translated texts.

#include <array>
#include <functional>
#include <string>

namespace zo {

struct TLocalizedDateNames {
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  // Day 1 is Sunday.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};

// The date names of the run.
TLocalizedDateNames& LocalizedDateNames();

// Short month names from texts 950..961, long month names from 962..973,
// short day names from 974..980 and long day names from 981..987, each looked
// up by number through `textById`.
void LoadLocalizedDateNames(const std::function<std::string(int)>& textById,
                            TLocalizedDateNames& names = LocalizedDateNames());

}  // namespace zo
