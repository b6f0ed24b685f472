/*
 * Changes only ASCII letters, in a copy of the text, so accented characters and other bytes pass
 * through unchanged whatever the locale.
 */
#include "app/data/TextCase.h"

namespace zo {

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

}  // namespace zo
