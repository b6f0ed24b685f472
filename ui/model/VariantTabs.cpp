/*
 * Collects the value texts of the attributes that pass the availability, value and kind tests,
 * then sorts them and drops repeats.
 */
#include "ui/model/VariantTabs.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "config/ArticleCode.h"
#include "config/ConfigEngine.h"
#include "config/LdsLookups.h"

namespace zo {

std::vector<std::string> VariantTabTexts(TConfigEngine& engine) {
  std::vector<std::string> texts;
  // HasTables is asked first, so the tables are not touched when there are none.
  if (!engine.HasTables() || engine.Tables().Header.Name.empty()) return texts;
  const TLdsTables& tables = engine.Tables();
  TValueIndexSet set;
  GetCurrentValueIndexes(tables, set);
  for (int n = 1; n < tables.Counts.NextAttrib && n <= kLdsMaxAttribs; ++n) {
    // The availability is judged (and stored) for every attribute, as the other walks over the set do.
    if (!IsAttribAvailableFor(engine, set, n) || !HasCountableValue(tables, set, n)) continue;
    const std::uint8_t kind = tables.Attrib(n).Kind;
    if (kind != kAttribListino && kind != kAttribSorgente) continue;
    const std::optional<std::string> text = ValueText(tables, set, n);
    if (text && *text != "COLOR") texts.push_back(*text);
  }
  std::sort(texts.begin(), texts.end());
  // unique removes only neighbouring repeats, hence the sort before it: B, A, B becomes A, B, B
  // and then A, B.
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

}  // namespace zo
