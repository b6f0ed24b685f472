// Opening a table: its catalogue row and policy, the field definitions taken
// from the server, the index definitions (from the server for tables, from
// DB_TABLES for views), and the first load.

#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "app/data/ColumnTextRules.h"
#include "app/data/DataLayer.h"
#include "app/data/IndexDefinitionText.h"
#include "app/data/R8Table.h"
#include "app/data/ServerFieldDefs.h"
#include "app/data/SqliteAffinity.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/FilePath.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcStatement.h"
#include "platform/SqlDialect.h"

namespace zo {
namespace {

constexpr int kOpenAttempts = 6;
constexpr auto kOpenRetryWait = std::chrono::milliseconds(100);

std::string TrimmedWhite(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The field of a SQLite column whose values keep kinds of their own, by
// SQLite's affinity of its declared type (upper case): a column without type
// takes every value as given, one of numeric affinity the numbers among
// texts; the driver types either by its first row. Nullopt for the columns
// the driver's type fits: integer, text, blob and real affinity, and the
// Booleans, dates and times of numeric affinity.
std::optional<TFieldType> SqliteValueKindsField(const std::string& typeName, TFieldType driverType) {
  if (typeName.empty()) return TFieldType::Variant;
  if (SqliteAffinityOf(typeName) != TSqliteAffinity::Numeric) return std::nullopt;
  const bool number = StorageTypeOf(driverType) == TVarType::Float || StorageTypeOf(driverType) == TVarType::String;
  return number ? std::optional(TFieldType::NumericVariant) : std::nullopt;
}

// "A2Sets" names table "A2_Sets".
std::string TableNameOfComponent(const std::string& componentName) {
  std::string name = TrimmedWhite(componentName.substr(0, componentName.find('.')));
  if (name.size() >= 2) name.insert(2, "_");
  return name;
}

// The value of a column default as the catalogue reports it: a quoted text
// without its quotes, whatever cast follows it ("('x')", "'x'::character
// varying" give "x"); anything else without parentheses, quotes and cast.
std::string DefaultText(const std::string& value) {
  std::string_view text = value;
  while (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  if (!text.empty() && text.front() == '\'') {
    std::string literal;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] != '\'') {
        literal += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '\'') {
        literal += '\'';
        ++i;
      } else {
        break;
      }
    }
    return literal;
  }
  text = text.substr(0, text.find("::"));
  std::string plain;
  for (char c : text)
    if (c != '(' && c != ')' && c != '\'' && c != '"') plain += c;
  return plain;
}

bool SameColumnNames(const std::vector<TOdbcColumnInfo>& result, const std::vector<TOdbcColumnEntry>& schema) {
  return std::equal(result.begin(), result.end(), schema.begin(), schema.end(),
                    [](const TOdbcColumnInfo& a, const TOdbcColumnEntry& b) { return EqualsIgnoringCase(a.name, b.name); });
}

}  // namespace

void TR8Table::DoBeforeOpen() {
  if (tableName_.empty()) tableName_ = TableNameOfComponent(Name());
  if (!connection_) connection_ = layer_.NetworkConnection();
  if (BaseTableName().empty()) {
    TMemTable::DoBeforeOpen();
    return;
  }
  hasBlob_ = hasIdentity_ = false;
  if (connection_) SetTextCase(Dialect().TextCase());
  // A table the catalogue does not describe opens without its information.
  static_cast<void>(Cmdb_ReadTableInfo(*this));
  std::string keyFields;
  Cmdb_TableInfo* info = Cmdb_TableInfoOf(*this, keyFields);
  if (info && !info->Policy.empty() && autoPolicy_ == 0 && MasterFields().empty()) {
    if (const auto named = OpenPolicyNamed(LowerCase(info->Policy))) policy_ = *named;
  }
  if (info) info->Policy = OpenPolicyName(policy_);
  if (policy_ == TOpenPolicy::toco_memory_memory) {
    TMemTable::DoBeforeOpen();
    return;
  }

  std::unique_ptr<TOdbcStatement> probe;
  std::string lastError = "Database " + databaseName_ + " has no connection";
  for (int attempt = 1; connection_ && attempt <= kOpenAttempts && !probe; ++attempt) {
    try {
      probe = std::make_unique<TOdbcStatement>(*connection_);
      lastServerStatement_ = FirstRowStatement();
      probe->Execute(lastServerStatement_);
    } catch (const std::exception& error) {
      probe.reset();
      lastError = error.what();
      if (attempt < kOpenAttempts) std::this_thread::sleep_for(kOpenRetryWait);
    }
  }
  if (!probe) DatabaseError(lastError);

  std::string schemaName, schemaType;
  for (const auto& entry : connection_->Tables()) {
    if (EqualsIgnoringCase(entry.name, PhysicalTableName()) ||
        EqualsIgnoringCase(entry.name, "DBO." + PhysicalTableName())) {
      schemaName = entry.name;
      schemaType = UpperCase(entry.type);
      break;
    }
  }
  const std::vector<TOdbcColumnEntry> schemaColumns =
      schemaName.empty() ? std::vector<TOdbcColumnEntry>{} : connection_->Columns(schemaName);
  // A connection that read the table before another session changed its
  // columns may describe the probe by the columns it knew; the catalogue has
  // read them anew by now, and the probe run again sees them too.
  if (!schemaColumns.empty() && !SameColumnNames(probe->Columns(), schemaColumns))
    probe->Execute(lastServerStatement_);
  const bool designed = !FieldDefs().empty();
  std::vector<TFieldDef> defs = FieldDefsOfServer(*probe, schemaColumns);
  probe.reset();

  IndexDefs().clear();
  kindWatches_.clear();
  unindexedKindAffinities_.clear();
  std::vector<TKeyKindCheck> keyKindChecks;
  if (schemaType == "TABLE") {
    DefineIndexesFromServer(schemaName, schemaColumns, defs);
    if (!designed && Dialect().Engine() == TSqlEngine::SQLite) keyKindChecks = KeyKindChecks(defs, schemaColumns);
    for (const TKeyKindCheck& check : keyKindChecks) {
      const std::string name = UpperCase(defs[check.field].name);
      if (!check.indexed)
        unindexedKindAffinities_.emplace(name, check.affinity);
      else if (!check.seeks)
        kindWatches_.push_back({name, check.heldAs, check.foreignValueHeld, check.affinity});
    }
    std::erase_if(keyKindChecks, [](const TKeyKindCheck& check) { return !check.seeks; });
  } else if (schemaType == "VIEW") {
    DefineIndexesFromCatalogText(defs);
  }
  SetServerComparisons(defs, keyKindChecks);
  ClearFieldDefs();
  for (TFieldDef& def : defs) AddFieldDef(std::move(def));
  TMemTable::DoBeforeOpen();
}

std::vector<TFieldDef> TR8Table::FieldDefsOfServer(const TOdbcStatement& probe,
                                                   const std::vector<TOdbcColumnEntry>& schema) {
  const bool designed = !FieldDefs().empty();
  defaultTexts_.clear();
  serverColumns_.clear();
  const auto& columns = probe.Columns();
  zonedColumns_.clear();
  for (const TOdbcColumnInfo& column : columns) {
    serverColumns_.insert(UpperCase(column.name));
    if (Dialect().ReadsDateTimeAsText(column.typeName)) zonedColumns_.insert(UpperCase(column.name));
  }
  std::vector<TFieldDef> defs = FieldDefs();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TOdbcColumnEntry* entry = i < schema.size() ? &schema[i] : nullptr;
    const std::string typeName = entry ? UpperCase(entry->typeName) : std::string();
    TFieldDef def = FieldDefOfColumn(columns[i]);
    if (TSqlDialect::IsIdentityTypeName(typeName)) def.type = TFieldType::AutoInc;
    if (def.type == TFieldType::AutoInc) hasIdentity_ = true;
    if (designed) continue;
    if (typeName == "NTEXT") def.type = TFieldType::WideMemo;
    if (entry && Dialect().Engine() == TSqlEngine::SQLite && def.type != TFieldType::AutoInc) {
      if (const std::optional<TFieldType> kinds = SqliteValueKindsField(typeName, def.type)) {
        def.type = *kinds;
        def.size = 0;
        def.textRule = TTextRule();  // SQLite's own comparison of texts: by their bytes
      }
    }
    // A float column holds floats; SQLite's REAL is a double whatever its driver reports.
    if (columns[i].sqlType == SQL_REAL && def.type == TFieldType::Float && Dialect().Engine() != TSqlEngine::SQLite)
      def.type = TFieldType::Single;
    if (IsBlobFieldType(def.type)) hasBlob_ = true;
    if (entry && entry->defaultValue) defaultTexts_[UpperCase(columns[i].name)] = DefaultText(*entry->defaultValue);
    defs.push_back(std::move(def));
  }
  return defs;
}

void TR8Table::SetServerComparisons(std::vector<TFieldDef>& defs,
                                    const std::vector<TKeyKindCheck>& keyKindChecks) const {
  std::vector<TFieldDef*> texts;
  std::vector<std::string> names;
  for (TFieldDef& def : defs) {
    // Memo columns hold texts too, and keys and filters compare them; a rule
    // the column's kind fixes (exact decimals) stays.
    if (def.kind != TFieldKind::Data || StorageTypeOf(def.type) != TVarType::String || def.textRule) continue;
    texts.push_back(&def);
    names.push_back(def.name);
  }
  std::vector<std::string> conditions;
  for (const TKeyKindCheck& check : keyKindChecks) conditions.push_back(check.foreignValueHeld);
  const TColumnAnswers answers = ColumnTextRules(*connection_, PhysicalTableName(), names, conditions);
  for (std::size_t i = 0; i < answers.rules.size(); ++i) texts[i]->textRule = answers.rules[i];
  for (std::size_t i = 0; i < answers.holds.size(); ++i) {
    if (!answers.holds[i]) continue;
    TFieldDef& def = defs[keyKindChecks[i].field];
    def.type = keyKindChecks[i].heldAs;
    def.size = 0;
    def.textRule = TTextRule();  // SQLite's own comparison of texts: by their bytes
  }
}

void TR8Table::DefineIndexesFromServer(const std::string& schemaName,
                                       const std::vector<TOdbcColumnEntry>& schemaColumns,
                                       const std::vector<TFieldDef>& defs) {
  auto hasFieldDef = [&defs](const std::string& name) {
    return std::ranges::any_of(defs, [&name](const TFieldDef& def) { return EqualsIgnoringCase(def.name, name); });
  };
  // Index columns grouped by index, in the order the server lists them.
  std::vector<std::string> order;
  std::map<std::string, std::vector<TOdbcIndexColumn>> indexes;
  for (auto& column : connection_->Statistics(schemaName)) {
    if (!indexes.contains(column.indexName)) order.push_back(column.indexName);
    indexes[column.indexName].push_back(std::move(column));
  }

  std::vector<TIndexDescription> descriptions;
  for (const std::string& name : order) {
    auto& columns = indexes[name];
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.ordinal < b.ordinal; });
    TIndexDescription description;
    description.name = name;
    description.unique = columns.front().unique;
    std::vector<std::string> names;
    bool leadingColumns = true;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      description.columns.push_back(columns[j].columnName + (columns[j].descending ? " DES" : " ASC"));
      description.descending |= columns[j].descending;
      description.complete &= hasFieldDef(columns[j].columnName);
      leadingColumns &= j < schemaColumns.size() && EqualsIgnoringCase(schemaColumns[j].name, columns[j].columnName);
      names.push_back(columns[j].columnName);
    }
    // Drivers disagree on what they call a primary key (some name the first
    // unique index of a table that has none): the primary index is the unique
    // one over the table's leading columns in order.
    description.primary = description.unique && leadingColumns;
    for (const std::string& column : names) description.fieldNames += (description.fieldNames.empty() ? "" : ";") + column;
    if (description.complete) {
      unsigned options = ixCaseInsensitive;
      if (description.primary) options |= ixPrimary;
      if (description.unique) options |= ixUnique;
      if (description.descending) options |= ixDescending;
      IndexDefs().push_back({description.name, description.fieldNames, options});
    }
    descriptions.push_back(std::move(description));
  }
  // The catalogue's copy only spares the next open this reading: without it
  // the indexes are read from the server again.
  static_cast<void>(Cmdb_WriteIndexDefs(*this, IndexDefinitionLines(descriptions)));
}

void TR8Table::DefineIndexesFromCatalogText(const std::vector<TFieldDef>& defs) {
  std::vector<std::string> lines;
  if (!Cmdb_ReadIndexDefs(*this, lines)) return;
  for (const TIndexDescription& description : ParseIndexDefinitionLines(lines)) {
    bool known = !description.fieldNames.empty();
    for (const std::string& column : description.columns) {
      bool descending = false;
      const std::string name = ColumnWithoutDirection(column, descending);
      known &= std::ranges::any_of(defs, [&name](const TFieldDef& def) { return EqualsIgnoringCase(def.name, name); });
    }
    if (!known) continue;
    unsigned options = ixCaseInsensitive;
    if (description.primary) options |= ixPrimary;
    if (description.unique) options |= ixUnique;
    if (description.descending) options |= ixDescending;
    IndexDefs().push_back({description.name, description.fieldNames, options});
  }
}

void TR8Table::DoAfterOpen() {
  const TLoadState previous = loadState_;
  if (policy_ == TOpenPolicy::toco_memory_memory || BaseTableName().empty()) {
    TMemTable::DoAfterOpen();
    return;
  }
  const std::string statement =
      !sql_.empty() ? sql_ : LoadsWholeTable(policy_) ? WholeTableStatement() : FirstRowStatement();
  // A table whose rows could not all be read does not open short of them.
  if (!IsQueryLoaded(statement) && !LoadRecords(statement, {}, {}, false, false))
    DatabaseError(lastLoadError_.empty() ? "The rows of the table could not be read" : lastLoadError_);
  CatalogLastModified();
  TMemTable::DoAfterOpen();
  if (!tableInfo_ || tableInfo_->PrimaryKey.empty()) static_cast<void>(Cmdb_ReadTableInfo(*this));
  loadState_ = previous;
}

}  // namespace zo
