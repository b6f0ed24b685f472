// Floating values that the driver reads rounded (SQLite's driver gives a
// REAL's first 15 digits) are read as the server's text of every digit, so
// that memory holds the server's very doubles and never takes two rows whose
// values read alike for one; values of columns SQLite types by value are read
// with their kinds, and time stamps with a zone with their UTC offsets.

#include <optional>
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

bool TR8Table::ReadsZoned(const TField& field) const {
  return StorageTypeOf(field.DataType()) == TVarType::DateTime && zonedColumns_.contains(UpperCase(field.FieldName()));
}

TVariant TR8Table::AsStored(const TField& field, TVariant read, bool tagged) const {
  if (!tagged || read.Type() != TVarType::String) return read;
  if (ReadsKindTagged(field)) return TSqlDialect::KindTaggedValue(read);
  if (!ReadsZoned(field)) return read;
  // A text no instant stands for ('infinity') is no date-time of memory.
  const std::optional<TDateTime> instant = ParseZonedDateTime(read.String());
  return instant ? TVariant(*instant) : TVariant();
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
    } else if (ReadsZoned(field)) {
      columns += TSqlDialect::ZonedColumn(column) + " AS " + column;
      exact = true;
    } else {
      columns += column;
    }
  }
  return exact ? columns + statement.substr(kAllColumns.size()) : statement;
}

}  // namespace zo
