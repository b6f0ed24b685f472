#pragma once
// Paths in the stored data (settings, database rows, drawings) use "\" and
// name files without regard to case. These helpers bridge that to Linux.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

// Windows folder separators become "/"; nothing else changes.
std::string ToNativePath(std::string_view path);

// Appends "/" unless the path already ends with a separator; "" gives "/".
std::string WithTrailingSlash(std::string_view folder);

// The path itself when it exists; otherwise the first existing path whose
// components equal the given ones ignoring ASCII case; nullopt when none.
std::optional<std::filesystem::path> FindPathIgnoringCase(const std::filesystem::path& path);

// ASCII case-insensitive equality, the comparison of file names and keys.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zo
