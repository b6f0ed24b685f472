#pragma once
// The program's own messages and captions in the user's language: the
// standard text of a number, or the English given where the text tables
// have no such number (a translation database older than the program).
// "%1", "%2" ... in the text take the values given, in their order.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zo {

// In the program language.
std::string ProgramText(std::int32_t number, std::string_view english,
                        std::initializer_list<std::string_view> values = {});
// In language number 1..5 (1 Italian, 2 English, 3 German, 4 French, 5 Spanish).
std::string ProgramTextInLanguage(std::int32_t language, std::int32_t number, std::string_view english,
                                  std::initializer_list<std::string_view> values = {});

}  // namespace zo
