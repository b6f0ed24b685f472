/*
 * Copies a text character by character, putting a value in place of each percent sign followed by
 * a digit that has one.
 */
#include "config/TextPlaceholders.h"

namespace zo {

std::string FillTextPlaceholders(std::string_view text, std::span<const std::string_view> values) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Only one digit counts: "%12" is value 1 followed by "2".
    const bool placeholder =
        text[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < values.size();
    if (placeholder) {
      result += values[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace zo
