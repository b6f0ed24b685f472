/*
 * Adapts paths written with backslashes or in another letter case to a file system that uses
 * slashes and may tell case apart. FindPathIgnoringCase does not convert separators itself, so
 * such a path goes through ToNativePath first.
 */
#include "platform/FilePath.h"

#include <algorithm>
#include <system_error>

namespace zo {
namespace {

char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ToNativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string WithTrailingSlash(std::string_view folder) {
  std::string result(folder);
  if (result.empty() || (result.back() != '/' && result.back() != '\\')) result += '/';
  return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAsciiChar(x) == LowerAsciiChar(y); });
}

std::optional<std::filesystem::path> FindPathIgnoringCase(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty()) return std::nullopt;
  if (fs::exists(path, ec)) return path;
  // A relative path starts at "." so that there is a folder to list; the last line strips that
  // start again.
  fs::path found = path.has_root_path() ? path.root_path() : fs::path(".");
  const bool relative = !path.has_root_path();
  for (const auto& component : path.relative_path()) {
    const fs::path exact = found / component;
    // An exact name wins over one differing in case; otherwise the first match in listing order,
    // which is unspecified, is taken.
    if (fs::exists(exact, ec)) {
      found = exact;
      continue;
    }
    std::optional<fs::path> match;
    // A folder that cannot be listed ends the loop with no match, so the search returns nullopt
    // instead of throwing.
    for (fs::directory_iterator it(found, ec), end; !ec && it != end; it.increment(ec)) {
      if (EqualsIgnoringCase(it->path().filename().string(), component.string())) {
        match = it->path();
        break;
      }
    }
    if (!match) return std::nullopt;
    found = *match;
  }
  return relative ? found.lexically_relative(".") : found;
}

}  // namespace zo
