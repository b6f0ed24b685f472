#include "app/NumberText.h"

#include <algorithm>

namespace zo {

std::string NormalizeNumberText(std::string_view text, std::string_view decimalSeparator,
                                std::string_view thousandSeparator) {
  std::string result(text);
  const std::size_t length = result.size();
  if (decimalSeparator == ",") std::replace(result.begin(), result.end(), '.', ',');
  if (decimalSeparator == ".") std::replace(result.begin(), result.end(), ',', '.');

  if (thousandSeparator != "," && thousandSeparator != ".") return result;
  const char thousands = thousandSeparator.front();
  // A separator near the end is taken for the decimal mark and kept; earlier ones are dropped.
  std::size_t i = 0;
  while (i < result.size()) {
    if (result[i] != thousands) {
      ++i;
    } else if (length - (i + 1) > 3) {
      result.erase(i, 1);
    } else {
      result[i++] = '#';
    }
  }
  std::replace(result.begin(), result.end(), '#', thousands);
  return result;
}

}  // namespace zo
