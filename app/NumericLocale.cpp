/*
 * Resets LC_NUMERIC alone, for the whole process.
 */
#include "app/NumericLocale.h"

#include <clocale>

namespace zo {

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace zo
