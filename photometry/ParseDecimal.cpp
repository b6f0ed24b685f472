/*
 * Turns every comma into a point before parsing, so "2,5" gives 2.5; overflow gives 0, like text
 * without a number.
 */
#include "photometry/ParseDecimal.h"

#include <algorithm>
#include <string>

#include "platform/NumberParse.h"

namespace zo {

double ParseDecimal(std::string_view text) {
  std::string pointed(text);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  try {
    return ParseRealText(pointed).value_or(0);
  } catch (const ENumberOverflow&) {
    return 0;
  }
}

}  // namespace zo
