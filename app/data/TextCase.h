#pragma once
// Upper-casing of names (tables, fields, aliases), ASCII only: the names of
// the catalogue are plain identifiers.

#include <string>
#include <string_view>

namespace zo {

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

}  // namespace zo
