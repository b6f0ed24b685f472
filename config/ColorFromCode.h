#pragma once
// The palette index of a three-character colour code, and of a value text.

#include <cstdint>
#include <string_view>

namespace zo {

// Index into the program's fixed colour table; 15 for a code that is not
// listed or not three characters long.
std::int32_t ColorFromCode(std::string_view code);

// ColorFromCode of the text cut to 255 characters, the length of a value.
std::int32_t ColorFromValueText(std::string_view text);

}  // namespace zo
