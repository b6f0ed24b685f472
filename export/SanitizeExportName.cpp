/*
 * Rewrites an export name byte by byte into upper case, with "_" for what is not accepted.
 */
#include "export/SanitizeExportName.h"

namespace zo {

namespace {

// The range from "[" to "`" covers the six characters between "Z" and "a".
bool IsKept(unsigned char c) {
  return c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= '[' && c <= '`') ||
         (c >= 'a' && c <= 'z');
}

}  // namespace

bool SanitizeExportName(std::string& name) {
  if (name.empty()) return false;
  std::string result;
  result.reserve(name.size());
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    // "é" is C3 A9: C3 gives "_", A9 is skipped.
    if ((c & 0xC0) == 0x80) continue;  // continuation byte: its character is already replaced
    if (c >= 'a' && c <= 'z')
      result += static_cast<char>(c - 'a' + 'A');
    else
      result += IsKept(c) ? ch : '_';
  }
  name = std::move(result);
  return true;
}

}  // namespace zo
