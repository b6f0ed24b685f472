#include "ui/model/PartHint.h"

#include "config/CatalogueDescriptions.h"
#include "config/ConfigEngine.h"
#include "config/TextColumn.h"

namespace zo {

std::string PartHint(const TConfigEngine& engine, std::int32_t insert, std::int32_t language) {
  if (!engine.HasTables()) return {};
  const TLdsTables& tables = engine.Tables();
  if (insert < 1 || insert >= tables.Counts.NextInsert) return {};
  const TLdsInsert& part = tables.Insert(insert);
  std::string own;
  GetTextByIdOrDefault(part.Description, part.TDescription, language, own);
  std::string hint;
  for (const std::string& text : {part.Code, GetBodyDescriptionPlain(engine.Catalogue, part.Code, language), own}) {
    if (text.empty()) continue;
    hint += hint.empty() ? text : " : " + text;
  }
  return hint;
}

}  // namespace zo
