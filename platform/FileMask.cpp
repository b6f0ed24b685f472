/*
 * Matches file names against wildcard masks in one loop, without recursion. Only ASCII letters
 * fold their case, while "?" and "*" advance by whole UTF-8 characters.
 */
#include "platform/FileMask.h"

#include <cstddef>

namespace zo {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length in bytes of the UTF-8 character that starts at `pos`.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - pos;
}

// Iterative wildcard match with one back-track point for the last "*" seen.
bool Matches(std::string_view name, std::string_view mask) {
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = ++m;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      n += CharacterLength(name, n);
      ++m;
    } else if (m < mask.size() && LowerAscii(mask[m]) == LowerAscii(name[n])) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes behind it. With
      // "abcbd" and "a*bd" the first "b" fits but "c" is not "d", so the star grows to "bc" and
      // the rest matches.
      starName += CharacterLength(name, starName);
      n = starName;
      m = starMask;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  if (Matches(name, mask)) return true;
  // "read*.*" is tried again as "read*" for "readme"; a name containing a dot gets no second try.
  const bool endsWithAnyExtension = mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*";
  return endsWithAnyExtension && name.find('.') == std::string_view::npos &&
         Matches(name, mask.substr(0, mask.size() - 2));
}

}  // namespace zo
