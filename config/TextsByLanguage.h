#pragma once
// Texts by number in a language the caller chooses (1 Italian, 2 English,
// 3 German, 4 French, 5 Spanish, 6 a sixth language), read from the standard
// texts table of the run. Unlike TextById, a missing number gives an empty
// text or the caller's default, never "x" + number.

#include <cstdint>
#include <string>

namespace zo {

// Column "Testi" + (language - 1) of the row of the number; empty for a
// number of 0 or less, a closed table, a missing row or column. Language 6
// falls back to the English column when its own is empty.
std::string GetTextColumn(std::int32_t number, std::int32_t language);

// GetTextColumn, or the default when that is empty.
std::string GetTextByIdOrDefault(const std::string& defaultText, std::int32_t number, std::int32_t language);

}  // namespace zo
