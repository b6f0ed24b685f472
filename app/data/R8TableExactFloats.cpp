// Floating values that the driver reads rounded (SQLite's driver gives a
// REAL's first 15 digits) are read as the server's text of every digit, so
// that memory holds the server's very doubles and never takes two rows whose
// values read alike for one; values of columns SQLite types by value are read
// with their kinds.

#include <string_view>

#include "app/data/R8Table.h"
#include "app/data/TextCase.h"
#include "platform/SqlDialect.h"

namespace zo {

bool TR8Table::ReadsFloatExactly(const TField& field) const {
  return Dialect().ReadsFloatsRounded() && StorageTypeOf(field.DataType()) == TVarType::Float;
}

bool TR8Table::ReadsKindTagged(const TField& field) const {
  return Dialect().Engine() == TSqlEngine::SQLite && HoldsValuesOfAnyKind(field.DataType());
}

TVariant TR8Table::AsStored(const TField& field, TVariant read, bool tagged) const {
  return tagged && ReadsKindTagged(field) ? TSqlDialect::KindTaggedValue(read) : read;
}

std::string TR8Table::ExactFloatsStatement(const std::string& statement) const {
  const std::string wholeTable = Dialect().Select(PhysicalTableName());
  constexpr std::string_view kAllColumns = "SELECT *";
  if (!statement.starts_with(wholeTable) || !wholeTable.starts_with(kAllColumns) ||
      (statement.size() > wholeTable.size() && statement[wholeTable.size()] != ' '))
    return statement;
  std::string columns;
  bool exact = false;
  for (int i = 0; i < FieldCount(); ++i) {
    const TField& field = Fields(i);
    // A designed field the server has no column for is left empty, as by "*".
    if (field.Calculated() || !serverColumns_.contains(UpperCase(field.FieldName()))) continue;
    const std::string column = BracketIdentifier(field.FieldName());
    columns += columns.empty() ? "SELECT " : ", ";
    if (ReadsFloatExactly(field)) {
      columns += Dialect().ExactFloatColumn(column) + " AS " + column;
      exact = true;
    } else if (ReadsKindTagged(field)) {
      columns += TSqlDialect::KindTaggedColumn(column) + " AS " + column;
      exact = true;
    } else {
      columns += column;
    }
  }
  return exact ? columns + statement.substr(kAllColumns.size()) : statement;
}

}  // namespace zo
