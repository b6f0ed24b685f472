// Floating values that the driver reads rounded (SQLite's driver gives a
// REAL's first 15 digits): the server's indexes are read as exact text, and
// where memory searches other such columns, it cannot tell apart two rows
// whose values read alike, so the server decides which row a key or a change
// is for.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/OdbcConnection.h"
#include "platform/SqlDialect.h"

namespace zo {
namespace {

constexpr int kDigitsRead = 15;

// The doubles whose text of 15 digits reads back as `value`, widened by a
// step each way: a wider span only finds more rows, and more than one row
// refuses.
std::pair<double, double> DoublesReadAlike(double value) {
  if (value == 0 || !std::isfinite(value)) return {value, value};
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - (kDigitsRead - 1));
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  return {std::nextafter(value - unit / 2, -kInfinity), std::nextafter(value + unit / 2, kInfinity)};
}

// The number of rows a condition selects on the server.
std::int64_t CountRows(TOdbcConnection& connection, const TSqlDialect& dialect, const std::string& table,
                       const std::string& condition, const std::vector<TVariant>& parameters) {
  TOdbcStatement statement(connection);
  statement.Execute("SELECT COUNT(*) FROM " + dialect.Identifier(table) + " WHERE " + condition, parameters);
  return statement.Fetch() ? statement.Value(0).AsInteger() : -1;
}

}  // namespace

bool TR8Table::ReadsFloatKeyExactly(const TField& field) const {
  if (!Dialect().ReadsFloatsRounded() || StorageTypeOf(field.DataType()) != TVarType::Float) return false;
  return std::ranges::any_of(IndexDefs(), [this, &field](const TIndexDef& index) {
    std::vector<std::string> names;
    Cmdb_SplitFieldList(index.fields, names);
    return std::ranges::any_of(names, [this, &field](const std::string& name) { return FindField(name) == &field; });
  });
}

std::string TR8Table::ExactKeysStatement(const std::string& statement) const {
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
    if (ReadsFloatKeyExactly(field)) {
      columns += Dialect().ExactFloatColumn(column) + " AS " + column;
      exact = true;
    } else {
      columns += column;
    }
  }
  return exact ? columns + statement.substr(kAllColumns.size()) : statement;
}

bool TR8Table::HoldsRoundedValues(const TField& field) const {
  return Dialect().ReadsFloatsRounded() && StorageTypeOf(field.DataType()) == TVarType::Float &&
         !ReadsFloatKeyExactly(field);
}

bool TR8Table::HoldsRoundedKey(const std::vector<TVariant>& values) const {
  for (int i = 0; i < IndexFieldCount() && static_cast<std::size_t>(i) < values.size(); ++i)
    if (HoldsRoundedValues(IndexField(i))) return true;
  return false;
}

std::string TR8Table::RoundedValueCondition(const TField& field, double value) const {
  const auto [low, high] = DoublesReadAlike(value);
  const std::string column = BracketIdentifier(field.FieldName());
  return "(" + column + " >= " + TSqlDialect::FloatLiteral(low) + ") AND (" + column +
         " <= " + TSqlDialect::FloatLiteral(high) + ")";
}

bool TR8Table::RoundedKeyFindsItsRow(const std::vector<TVariant>& values) {
  if (!connection_) return false;
  TMemTable::SetRange(values, values);
  const bool oneInMemory = RecordCount() == 1;
  TMemTable::CancelRange();
  if (!oneInMemory || !TMemTable::FindKey(values)) return false;
  // The conditions of the key as the server's "=" reads it, and of all keys
  // reading alike in memory.
  std::string exact, alike;
  std::vector<TVariant> exactParameters, alikeParameters;
  for (int i = 0; i < IndexFieldCount() && static_cast<std::size_t>(i) < values.size(); ++i) {
    const TField& field = IndexField(i);
    if (values[i].IsNull()) return false;
    const TVariant value = values[i].ConvertedTo(StorageTypeOf(field.DataType()));
    const std::string column = BracketIdentifier(field.FieldName());
    const std::string separator = exact.empty() ? "(" : " AND (";
    exact += separator + column + " = ?)";
    exactParameters.push_back(value);
    if (HoldsRoundedValues(field)) {
      // Memory's row holds the key's value as the driver reads it.
      alike += separator + RoundedValueCondition(field, field.AsFloat()) + ")";
    } else {
      alike += separator + column + " = ?)";
      alikeParameters.push_back(value);
    }
  }
  try {
    return CountRows(*connection_, Dialect(), PhysicalTableName(), alike, alikeParameters) == 1 &&
           CountRows(*connection_, Dialect(), PhysicalTableName(), exact, exactParameters) == 1;
  } catch (const std::exception&) {
    return false;  // a server that cannot say leaves the key unfound
  }
}

}  // namespace zo
