// Floating values that the driver reads rounded (SQLite's driver gives a
// REAL's first 15 digits) are read as the server's text of every digit where
// memory compares them, so that it holds the server's very doubles there and
// never takes two rows whose values read alike for one; the text costs the
// server a formatting a value, so other floating columns are read as the
// driver gives them until a compare needs them. Values of columns SQLite
// types by value are read with their kinds, time stamps with a zone with
// their UTC offsets, and PostgreSQL's dates as texts, which keep 'infinity'.

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/FilterExpression.h"
#include "platform/OdbcStatement.h"
#include "platform/SqlDialect.h"

namespace zo {
namespace {

bool IsInIndexDefinition(const TMemTable& table, const TField& field) {
  return std::ranges::any_of(table.IndexDefs(), [&table, &field](const TIndexDef& index) {
    std::vector<std::string> names;
    Cmdb_SplitFieldList(index.fields, names);
    return std::ranges::any_of(names, [&table, &field](const std::string& name) { return table.FindField(name) == &field; });
  });
}

}  // namespace

bool TR8Table::ReadsFloatExactly(const TField& field) const {
  if (!Dialect().ReadsFloatsRounded() || StorageTypeOf(field.DataType()) != TVarType::Float) return false;
  // Rows without a key are told apart by all their values.
  return exactFloats_.contains(UpperCase(field.FieldName())) || IsInIndexDefinition(*this, field) ||
         PrimaryIndexFields().empty();
}

std::vector<std::string> TR8Table::ComparedFieldNames() const {
  std::vector<std::string> names;
  Cmdb_SplitFieldList(IndexFieldNames(), names);
  for (std::string& name : FilterFieldNames(Filter())) names.push_back(std::move(name));
  return names;
}

std::vector<std::string> TR8Table::FilterFieldNames(const std::string& text) const {
  std::vector<std::string> names;
  if (text.empty()) return names;
  try {
    TFilterExpression(text, [this, &names](std::string_view name) -> std::optional<TFilterField> {
      const TField* field = FindField(name);
      if (!field) return std::nullopt;
      names.push_back(field->FieldName());
      return TFilterField{field->Index(), TextRuleOf(*field), field->DataType()};
    });
  } catch (const std::exception&) {
    // The filter itself refuses a text it cannot read when it is set.
  }
  return names;
}

void TR8Table::ReadFloatsExactly(const std::vector<std::string>& names) {
  if (!connection_ || loadState_ == TLoadState::Loading || fetchInProgress_ || !Dialect().ReadsFloatsRounded()) return;
  std::vector<std::string> added;
  for (const std::string& name : names) {
    const TField* field = FindField(name);
    if (field && !field->Calculated() && StorageTypeOf(field->DataType()) == TVarType::Float && !ReadsFloatExactly(*field))
      added.push_back(UpperCase(field->FieldName()));
  }
  if (added.empty()) return;
  // A row being edited was read from the server as memory holds it now.
  if (Active()) CheckBrowseMode();
  exactFloats_.insert(added.begin(), added.end());
  if (ReadLoadedRowsAgain()) return;
  for (const std::string& name : added) exactFloats_.erase(name);
  DatabaseError(lastLoadError_.empty() ? "The rows of the table could not be read" : lastLoadError_);
}

bool TR8Table::ReadLoadedRowsAgain() {
  std::vector<std::string> statements;
  for (const auto& [statement, query] : loadedQueries_) statements.push_back(statement);
  if (statements.empty()) return true;
  const bool controlsWereEnabled = !ControlsDisabled();
  if (controlsWereEnabled) DisableControls();
  const TLoadState previous = loadState_;
  loadState_ = TLoadState::Loading;
  readingAgain_ = true;
  // The rows merge by their key, which is read exactly: each row takes the
  // server's values in place.
  const std::string matchKeys = PrimaryIndexFields();
  bool read = true;
  for (const std::string& statement : statements) read = read && FetchRecords(statement, matchKeys, false, false).rows >= 0;
  readingAgain_ = false;
  loadState_ = previous;
  if (controlsWereEnabled) EnableControls();
  return read;
}

bool TR8Table::ReadsKindTagged(const TField& field) const {
  return Dialect().Engine() == TSqlEngine::SQLite && HoldsValuesOfAnyKind(field.DataType());
}

bool TR8Table::ReadsZoned(const TField& field) const {
  return StorageTypeOf(field.DataType()) == TVarType::DateTime && zonedColumns_.contains(UpperCase(field.FieldName()));
}

std::string TR8Table::ZonedTextsStatement(const std::string& statement) const {
  if (zonedColumns_.empty() || !connection_) return statement;
  TOdbcStatement probe(*connection_);
  try {
    probe.Describe(statement);
  } catch (const std::exception&) {
    return statement;  // its run reports what is wrong with it
  }
  std::vector<std::pair<std::string, bool>> columns;
  for (const TOdbcColumnInfo& column : probe.Columns()) {
    const TField* field = FindField(column.name);
    columns.emplace_back(column.name, field && ReadsZoned(*field) && Dialect().ReadsDateTimeAsText(column.typeName));
  }
  return Dialect().ReadingAsTexts(statement, columns);
}

TVariant TR8Table::AsStored(const TField& field, TVariant read, bool tagged) const {
  if (!tagged || read.Type() != TVarType::String) return read;
  if (ReadsKindTagged(field)) return TSqlDialect::KindTaggedValue(read);
  if (!ReadsZoned(field)) return read;
  // An instant with its offset, a local time or date, or an endless end; a
  // date before year 1 is none of memory, as the driver reads it.
  const std::optional<TDateTime> value = ParseDateTimeText(read.String());
  return value ? TVariant(*value) : TVariant();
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
