#pragma once
// The form in which the drawing being compiled is remembered and compared:
// its full path with ASCII letters upper-cased.

#include <filesystem>
#include <string>

namespace zo {

std::string UpperCasePath(const std::filesystem::path& path);

}  // namespace zo
