#include "platform/LocaleSeparators.h"

#include <langinfo.h>
#include <locale.h>

namespace zo {

TLocaleSeparators ReadLocaleSeparators() {
  TLocaleSeparators separators{".", "."};
  // A locale object of our own: the process locale stays untouched.
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return separators;
  const std::string decimal = nl_langinfo_l(RADIXCHAR, locale);
  const std::string thousands = nl_langinfo_l(THOUSEP, locale);
  freelocale(locale);
  if (!decimal.empty()) separators.Decimal = decimal;
  if (!thousands.empty()) separators.Thousands = thousands;
  return separators;
}

}  // namespace zo
