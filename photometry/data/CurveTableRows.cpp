#include "photometry/data/CurveTableRows.h"

#include <exception>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "photometry/data/LookupFieldValue.h"
#include "platform/Field.h"

namespace zo {
namespace {

std::optional<TVariant> FieldOf(const TR8Table& table, std::string_view name) {
  const TField* field = table.FindField(name);
  if (!field) return std::nullopt;
  return field->Value();
}

std::optional<std::int64_t> IntegerLookup(TDataLayer& layer, const char* tableName, const char* fieldName,
                                          const TVariant& key) {
  TVariant value;
  if (!LookupFieldValue(layer, "ZUZEZOV", tableName, fieldName, value, 2, {key}) || value.IsNull())
    return std::nullopt;
  return value.AsInteger();
}

}  // namespace

std::optional<TVariant> TR8CurveRow::Field(std::string_view name) const { return FieldOf(table_, name); }

std::optional<TVariant> TR8SectionRows::Field(std::string_view name) const { return FieldOf(table_, name); }

bool TR8SectionRows::SelectCurve(const TVariant& curveId) {
  // Keyed on the whole row key, so that writing a row back leaves it in place
  // among the rows of the curve.
  Cmdb_SetIndex(table_, "Id;Numero sezione");
  Cmdb_SetRangeEqual(table_, {curveId});
  table_.First();
  return !table_.Eof();
}

bool TR8SectionRows::Next() {
  table_.Next();
  return !table_.Eof();
}

void TR8SectionRows::WriteFields(const std::vector<std::pair<std::string, TVariant>>& values) {
  try {
    table_.Edit();
    for (const auto& [name, value] : values) table_.FieldByName(name).SetValue(value);
    table_.Post();
  } catch (const std::exception&) {
    // The extremes are a cache of the block: a row that cannot take them keeps its old ones.
    table_.Cancel();
  }
}

std::optional<std::int64_t> TDatabaseCurveLookups::LuminaireType(const TVariant& key) {
  return IntegerLookup(layer_, "EU_TIPOA.DB", "Tipo apparecchio", key);
}

std::optional<std::int64_t> TDatabaseCurveLookups::SymmetryKind(const TVariant& key) {
  return IntegerLookup(layer_, "EU_SIMME.DB", "Simmetria", key);
}

}  // namespace zo
