/*
 * Finds the row of a text number in the standard texts table and returns one language's column as
 * a string, or the caller's default when that comes out empty.
 */
#include "config/TextsByLanguage.h"

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/modules/Texts.h"
#include "platform/Field.h"

namespace zo {

std::string GetTextColumn(std::int32_t number, std::int32_t language) {
  TR8Table* table = TextTables().Trad;
  if (number <= 0 || !table || !table->Active() || !Cmdb_FindKey(*table, {TVariant(number)})) return {};
  // Reads from the row Cmdb_FindKey has just found, so the key search must come first.
  const auto column = [table](std::int32_t l) {
    const TField* field = table->FindField("Testi" + std::to_string(l - 1));
    return field ? field->AsString() : std::string();
  };
  std::string text = column(language);
  if (text.empty() && language == 6) text = column(2);
  return text;
}

std::string GetTextByIdOrDefault(const std::string& defaultText, std::int32_t number, std::int32_t language) {
  std::string text = GetTextColumn(number, language);
  return text.empty() ? defaultText : text;
}

}  // namespace zo
