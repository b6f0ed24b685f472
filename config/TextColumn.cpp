/*
 * Looks a text up by its number in the standard texts table and copies one language's column into
 * the caller's string, with a default for callers that want one.
 */
#include "config/TextColumn.h"

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/modules/Texts.h"

namespace zo {
namespace {

std::string ColumnText(const TR8Table& table, const std::string& name) {
  const TField* field = table.FindField(name);
  return field ? field->AsString() : std::string();
}

}  // namespace

void GetTextColumn(std::int32_t number, std::int32_t language, std::string& text) {
  text.clear();
  TR8Table* table = TextTables().Trad;
  if (number <= 0 || table == nullptr || !table->Active()) return;
  if (!Cmdb_FindKey(*table, {TVariant(number)})) return;
  text = ColumnText(*table, "Testi" + std::to_string(language - 1));
  if (text.empty() && language == 6) text = ColumnText(*table, "Testi1");
}

// defaultText must not be a view into text: GetTextColumn clears text before the default is
// copied.
void GetTextByIdOrDefault(std::string_view defaultText, std::int32_t number, std::int32_t language,
                          std::string& text) {
  GetTextColumn(number, language, text);
  if (text.empty()) text = defaultText;
}

}  // namespace zo
