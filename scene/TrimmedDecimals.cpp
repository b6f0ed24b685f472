#include "scene/TrimmedDecimals.h"

#include "platform/NumberFormat.h"

namespace zo {

std::string FormatTrimmedDecimals(double value, int decimals) {
  std::string text = FormatFixed(value, decimals);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A value that rounds to zero shows no sign.
  return text == "-0" ? "0" : text;
}

}  // namespace zo
