/*
 * Makes a path absolute and lexically normal, then upper-cases its ASCII letters; if that fails,
 * the path is upper-cased as given.
 */
#include "drawing/UpperCasePath.h"

#include <algorithm>

namespace zo {

std::string UpperCasePath(const std::filesystem::path& path) {
  std::error_code error;
  std::string text = std::filesystem::absolute(path, error).lexically_normal().string();
  if (error) text = path.string();
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return text;
}

}  // namespace zo
