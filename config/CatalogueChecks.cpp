/*
 * Judges attribute values in two stages, first against the product table and then against the
 * descriptor's constraints. CheckAttribValue and LogAttribValueCheck run both stages in that order
 * and differ in where a failure is reported. A lookup moves the current row of the engine's shared
 * product table, and the field reads after it depend on that row. Values outside the catalogue,
 * and a table that is absent or closed, skip the lookup.
 */
#include "config/CatalogueChecks.h"

#include <string>

#include "app/AppSettings.h"
#include "app/EngineLog.h"
#include "app/TokenCutters.h"
#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "config/LdsAvailability.h"

namespace zo {
namespace {

constexpr std::int32_t kNotAvailableText = 10011;

// Values that are never looked up in the product table.
bool OutsideCatalogue(std::string_view value) {
  // The empty test must come first, since front() needs at least one character.
  return value.empty() || value == "NESSUNO" || value == "NESSUNA" || value.front() == '\\';
}

bool TableOpen(const TConfigEngine& engine) {
  return engine.ProductTable != nullptr && engine.ProductTable->Active();
}

// Positions the product table on the article of that code.
bool FindArticle(TConfigEngine& engine, std::string_view value) {
  // Dereferences the table unchecked, so TableOpen has to be asked first. No index is selected
  // here: the search uses the one the table already has.
  return Cmdb_FindKey(*engine.ProductTable, {TVariant(std::string(value))});
}

// A column the table does not have reads as empty text, so a comparison with "SI" or "NO" simply
// fails.
std::string FieldText(const TR8Table& table, const char* name) {
  const TField* field = table.FindField(name);
  return field ? std::string(TrimText(field->AsString())) : std::string();
}

std::string CheckText(const TConfigEngine& engine, std::int32_t number) {
  return engine.TextById ? engine.TextById(number) : std::string();
}

// NextAttrib is one past the last attribute in use; the second limit keeps the number within the
// attribute table.
bool InUse(const TLdsTables& tables, int a) { return a > 0 && a < tables.Counts.NextAttrib && a <= kLdsMaxAttribs; }

}  // namespace

bool IsCatalogueBodyEnabled(TConfigEngine& engine, int a, std::string_view value) {
  const TAppSettings& settings = AppSettings();
  const TLdsTables& tables = engine.Tables();
  // This exemption holds for every attribute kind and comes before any lookup.
  if (tables.Header.StockType == 1 && settings.CheckSpeciali == 1) return true;
  if (settings.CheckCatalogo == 0 || tables.Attrib(a).Kind != kAttribListino) return true;
  if (OutsideCatalogue(value) || !TableOpen(engine)) return true;
  if (!FindArticle(engine, value)) return false;
  const TR8Table& table = *engine.ProductTable;
  // Both fields must match. A blank PR2_A005 refuses the value here, whereas GetCatalogueBodyState
  // treats only "YES" as blocked.
  return UpperCase(FieldText(table, "PR2_A005")) == "NO" && UpperCase(FieldText(table, "ATTIVO_CATALOGO")) == "SI";
}

std::int32_t GetCatalogueBodyState(TConfigEngine& engine, int a, std::string_view value) {
  const TAppSettings& settings = AppSettings();
  if (engine.Tables().Attrib(a).Kind != kAttribListino || settings.CheckCatalogo == 1) return kBodyNoState;
  if (OutsideCatalogue(value) || !TableOpen(engine)) return kBodyNoState;
  if (!FindArticle(engine, value)) return kBodyMissing;
  const TR8Table& table = *engine.ProductTable;
  if (UpperCase(FieldText(table, "PR2_A005")) == "YES") return kBodyMissing;
  const TField* isNew = table.FindField("New");
  const TField* active = table.FindField("ATTIVO_CATALOGO");
  // Compared as stored: only the catalogue test upper-cases this field.
  const std::string activeText = active ? std::string(TrimText(active->AsString())) : std::string();
  const bool specials = settings.CheckSpeciali == 1;
  // A new article whose active field is neither "SI" nor "NO" falls through to the language test
  // below.
  if (isNew && active && isNew->AsInteger() == 1) {
    if (activeText == "SI") return kBodyNew;
    if (activeText == "NO") return specials ? kBodyNew : kBodyNotOffered;
  }
  const TField* languages = table.FindField("PRO_Abilita");
  if (!languages || !active) return kBodyOffered;
  const std::string offeredIn = languages->AsString();
  // With CheckSpeciali on, an inactive article counts as offered too.
  const bool offered = activeText == "SI" || specials;
  // An empty list means every language. The number searched for is Lingua itself, which is one
  // less than GetLanguageNumber gives: with Lingua 2, an active article listing "24" is
  // kBodyOffered and one listing "134" is kBodyOtherLanguage.
  if (offeredIn.empty() || offeredIn.find(std::to_string(settings.Lingua)) != std::string::npos)
    return offered ? kBodyOffered : kBodyNotOffered;
  return offered ? kBodyOtherLanguage : kBodyNotOffered;
}

bool CheckAttribValue(TConfigEngine& engine, int a) {
  const TLdsTables& tables = engine.Tables();
  const TLdsAttrib& attrib = tables.Attrib(a);
  // A copy, so the messages show the value that was checked even if the engine's attribute changes
  // during the checks.
  const std::string value = attrib.CurrentValue;
  if (!IsCatalogueBodyEnabled(engine, a, value)) {
    engine.LastCheckMessage = "Controllo. Valore non trovato a catalogo (" + value + ")";
    return false;
  }
  std::int32_t valueNumber = 0;
  std::int32_t condAttrib = 0;
  switch (CheckValueConstraints(engine, a, value, valueNumber, condAttrib)) {
    case kValueUnknown:
      engine.LastCheckMessage = "Errore: valore non trovato (" + value + ")";
      return false;
    case kValueForbidden: {
      std::string message = attrib.Name + " " + value + " " + CheckText(engine, kNotAvailableText);
      // A rule that forbids the value names no conditioning attribute.
      if (InUse(tables, condAttrib)) {
        const TLdsAttrib& condition = tables.Attrib(condAttrib);
        message += " " + condition.Name + " " + condition.CurrentValue;
      }
      engine.LastCheckMessage = message;
      return false;
    }
    default:
      return true;
  }
}

// Takes the value as a parameter, so a candidate can be tested without being the attribute's
// current value.
bool LogAttribValueCheck(TConfigEngine& engine, int a, std::string_view value) {
  if (!IsCatalogueBodyEnabled(engine, a, value)) {
    LogProc("Controllo. Valore non trovato a catalogo (" + std::string(value) + ")");
    return false;
  }
  std::int32_t valueNumber = 0;
  std::int32_t condAttrib = 0;
  switch (CheckValueConstraints(engine, a, value, valueNumber, condAttrib)) {
    case kValueUnknown:
      LogProc("Controllo. Valore non trovato (" + std::string(value) + ")");
      return false;
    case kValueForbidden:
      // A forbidden value fails silently; only unknown values are logged.
      return false;
    default:
      return true;
  }
}

std::string GetArticleFieldA003(TConfigEngine& engine, int a, std::string_view value) {
  // The kind is tested first, then the value, then the table, so FindArticle runs only on an open
  // table. CheckCatalogo plays no part here.
  if (engine.Tables().Attrib(a).Kind != kAttribListino || OutsideCatalogue(value) || !TableOpen(engine)) return {};
  if (!FindArticle(engine, value)) return {};
  return FieldText(*engine.ProductTable, "PR2_A003");
}

}  // namespace zo
