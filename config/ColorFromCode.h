#pragma once
// The palette index of a three-character colour code.

#include <cstdint>
#include <string_view>

namespace zo {

// Index into the program's fixed colour table; 15 for a code that is not
// listed or not three characters long.
std::int32_t ColorFromCode(std::string_view code);

}  // namespace zo
