#pragma once
// The number separators of the user's locale, which the environment block
// starts from, so that numbers are shown as the user writes them.

#include <string>

namespace zo {

struct TLocaleSeparators {
  std::string Decimal;
  std::string Thousands;
};

// The separators of the locale the environment selects (LC_ALL, LC_NUMERIC,
// LANG). A separator the locale does not define, or a locale that is not
// installed, gives "." for either one.
TLocaleSeparators ReadLocaleSeparators();

}  // namespace zo
