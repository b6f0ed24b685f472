/*
 * Looks for the code as a whole item first, then tests each ".." range from left to right.
 */
#include "config/MatchCodeList.h"

namespace zo {
namespace {

// Whether the code is one of the list's blank-separated items, wherever it stands.
bool IsWholeItem(std::string_view code, std::string_view list) {
  for (std::size_t at = list.find(code); at != std::string_view::npos; at = list.find(code, at + 1)) {
    const std::size_t end = at + code.size();
    const bool startsItem = at == 0 || list[at - 1] == ' ';
    const bool endsItem = end == list.size() || list[end] == ' ';
    if (startsItem && endsItem) return true;
  }
  return false;
}

}  // namespace

bool MatchCodeList(std::string_view code, std::string_view list) {
  // Needed because an empty text is found at position 0 and would count as an item of an empty
  // list.
  if (code.empty()) return false;
  if (IsWholeItem(code, list)) return true;
  for (std::size_t dots = list.find(".."); dots != std::string_view::npos; dots = list.find("..")) {
    const std::size_t lowStart = list.rfind(' ', dots);
    const std::string_view low =
        lowStart == std::string_view::npos ? list.substr(0, dots) : list.substr(lowStart + 1, dots - lowStart - 1);
    std::string_view high = list.substr(dots + 2);
    high = high.substr(0, high.find(' '));
    // Compares as text, not as numbers: "10..20" holds "100", while "1..10" does not hold "9".
    if (low <= code && code <= high) return true;
    list = list.substr(dots + 2);
  }
  return false;
}

}  // namespace zo
