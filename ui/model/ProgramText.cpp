#include "ui/model/ProgramText.h"

#include <vector>

#include "config/CatalogueDescriptions.h"
#include "config/TextColumn.h"

namespace zo {

std::string ProgramText(std::int32_t number, std::string_view english,
                        std::initializer_list<std::string_view> values) {
  return ProgramTextInLanguage(GetLanguageNumber(), number, english, values);
}

std::string ProgramTextInLanguage(std::int32_t language, std::int32_t number, std::string_view english,
                                  std::initializer_list<std::string_view> values) {
  std::string text;
  GetTextByIdOrDefault(english, number, language, text);
  const std::vector<std::string_view> filled(values);
  std::string result;
  // One pass, so that a value holding "%2" itself stays as it is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const bool placeholder = text[i] == '%' && next >= '1' && next <= '9' &&
                             static_cast<std::size_t>(next - '1') < filled.size();
    if (placeholder) {
      result += filled[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace zo
