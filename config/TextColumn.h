#pragma once
// Texts by number in a language the caller chooses (1 Italian, 2 English,
// 3 German, 4 French, 5 Spanish, 6 a sixth language), read from the standard
// texts table. A number without a text gives an empty text, never "x" and
// the number.

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

// The text of the number in column "Testi" + (language - 1); empty for a
// number of 0 or less, a closed table, a missing row or column. An empty
// sixth-language text falls back to column "Testi1".
void GetTextColumn(std::int32_t number, std::int32_t language, std::string& text);

// GetTextColumn's text, or the default when that is empty.
void GetTextByIdOrDefault(std::string_view defaultText, std::int32_t number, std::int32_t language,
                          std::string& text);

}  // namespace zo
