/*
 * Looks a message up by number and language, falling back to the English text, then fills in its
 * placeholders.
 */
#include "ui/model/ProgramText.h"

#include <span>

#include "config/CatalogueDescriptions.h"
#include "config/TextColumn.h"
#include "config/TextPlaceholders.h"

namespace zo {

std::string ProgramText(std::int32_t number, std::string_view english,
                        std::initializer_list<std::string_view> values) {
  return ProgramTextInLanguage(GetLanguageNumber(), number, english, values);
}

std::string ProgramTextInLanguage(std::int32_t language, std::int32_t number, std::string_view english,
                                  std::initializer_list<std::string_view> values) {
  std::string text;
  GetTextByIdOrDefault(english, number, language, text);
  // The span only views the caller's initializer list, whose array lives until the full call
  // expression ends.
  return FillTextPlaceholders(text, std::span(values.begin(), values.size()));
}

}  // namespace zo
