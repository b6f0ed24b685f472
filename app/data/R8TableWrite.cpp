// Write-back: every change of a row in memory is written to the server at
// once. An edit or delete first reads the row again by its key (the lock
// test); a post writes, inside a transaction, only the columns the user
// changed, and a post or delete goes ahead only while the server row is
// still the row this table held, so a change made meanwhile by another
// session is never put back or thrown away.

#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

#include "app/data/DataLayer.h"
#include "app/data/R8Table.h"
#include "app/data/ServerFieldDefs.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/DatabaseError.h"
#include "platform/FilePath.h"
#include "platform/OdbcConnection.h"
#include "platform/OdbcError.h"
#include "platform/OdbcTransaction.h"
#include "platform/SqlDialect.h"

namespace zo {
namespace {

constexpr const char* kRecordLocked = "Record locked in another session";
constexpr const char* kNoPrimaryIndex = "No primary index";
constexpr const char* kRecordChanged = "Record changed in another session";
constexpr const char* kRecordDeleted = "Record deleted in another session";
// Memory's key of the row finds more rows on the server (NULL keys of a
// unique column, SQLite texts of one millisecond written with more digits).
constexpr const char* kKeyNotUnique = "Record key found more than once on the server";
// An engine without PostgreSQL's 'infinity' would store its text as no date.
constexpr const char* kNoEndlessDates = "'infinity' and '-infinity' are no dates of this database";

// "{8-4-4-4-12}" upper-case hexadecimal, a random (version 4) GUID.
std::string NewGuidText() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = generator(), low = generator();
  high = (high & ~0xF000ull) | 0x4000ull;
  low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>(high >> 16 & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

// Assigns a value to a field even when it is read-only for the user.
void Assign(TField& field, TVariant value) {
  const bool readOnly = std::exchange(field.readOnly, false);
  try {
    field.SetValue(std::move(value));
  } catch (...) {
    field.readOnly = readOnly;
    throw;
  }
  field.readOnly = readOnly;
}

// Holds the data-aware controls disabled for a scope when they were enabled.
class TControlsOff {
 public:
  explicit TControlsOff(TMemTable& table) : table_(table), disabled_(!table.ControlsDisabled()) {
    if (disabled_) table_.DisableControls();
  }
  ~TControlsOff() {
    if (disabled_) table_.EnableControls();
  }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

 private:
  TMemTable& table_;
  bool disabled_;
};

}  // namespace

std::optional<TR8Table::TRowKey> TR8Table::KeyWhereClause() const { return KeyOfRow(true); }

std::optional<TR8Table::TRowKey> TR8Table::KeyOfRow(bool stored) const {
  if (!tableInfo_) return std::nullopt;
  const std::string keyFields = PrimaryIndexFields();
  if (keyFields.empty()) DatabaseError(kNoPrimaryIndex);
  std::vector<std::string> names;
  Cmdb_SplitFieldList(keyFields, names);
  const TRowValues storedRow = StoredRow();
  const bool fromStoredRow = stored && State() == TDataSetState::Edit && !storedRow.empty();
  TRowKey key;
  for (const std::string& name : names) {
    const TField* field = FindField(name);
    if (!field) return std::nullopt;
    try {
      const TVariant& value = fromStoredRow ? storedRow[field->Index()] : field->Value();
      key.values.push_back(HeldAs(value, field->DataType()));
    } catch (const EVariantError&) {
      return std::nullopt;
    }
    key.fields.push_back(field->Index());
  }
  return key;
}

std::string TR8Table::RowCondition(const TRowKey& key, std::vector<TVariant>& parameters) const {
  std::string condition;
  for (std::size_t i = 0; i < key.fields.size(); ++i) {
    const TField& field = Fields(key.fields[i]);
    const std::string column = BracketIdentifier(field.FieldName());
    condition += condition.empty() ? "(" : " AND (";
    if (key.values[i].IsNull()) {
      condition += column + " IS NULL)";
    } else if (key.values[i].Type() == TVarType::DateTime) {
      // In the server's own terms: SQLite compares the texts it stores.
      condition += Dialect().DateTimeBetween(column, key.values[i], key.values[i], field.DataType()) + ")";
    } else {
      condition += column + " = ?)";
      parameters.push_back(key.values[i]);
    }
  }
  return condition;
}

std::vector<TVariant> TR8Table::ReadServerRowForUpdate(const TRowKey& key, std::vector<TOdbcColumnInfo>* columns) {
  std::vector<TVariant> parameters;
  const std::string condition = RowCondition(key, parameters);
  TOdbcStatement probe(*connection_);
  lastServerStatement_ = ExactFloatsStatement(Dialect().SelectForUpdate(PhysicalTableName(), condition, 2));
  probe.Execute(lastServerStatement_, parameters);
  if (columns) *columns = probe.Columns();
  if (!probe.Fetch()) DatabaseError(kRecordDeleted);
  std::vector<TVariant> row = probe.Row();
  if (probe.Fetch()) DatabaseError(kKeyNotUnique);
  return row;
}

void TR8Table::RefuseChange(const std::exception& error) {
  if (dynamic_cast<const EDatabaseError*>(&error)) throw;
  if (const auto* server = dynamic_cast<const EOdbcError*>(&error)) {
    if (TSqlDialect::IsLockConflict(server->SqlState(), server->what()) || std::string(server->what()).empty())
      DatabaseError(kRecordLocked);
  }
  DatabaseError(error.what());
}

void TR8Table::DoBeforeEdit() {
  if (policy_ == TOpenPolicy::toco_memory_memory || loadState_ == TLoadState::Loading) {
    TMemTable::DoBeforeEdit();
    return;
  }
  const std::optional<TRowKey> key = KeyWhereClause();
  if (!key || !connection_) DatabaseError(kRecordLocked);
  TServerEdit edit;
  try {
    TOdbcTransaction transaction(*connection_);
    ReadServerRowForUpdate(*key, &edit.columns);
    transaction.Commit();
  } catch (const std::exception& error) {
    RefuseChange(error);
  }
  edit.originalKey = *key;
  serverEdit_ = std::move(edit);
  try {
    TMemTable::DoBeforeEdit();
  } catch (...) {
    serverEdit_.reset();
    throw;
  }
}

void TR8Table::DoBeforeInsert() {
  if (policy_ == TOpenPolicy::toco_memory_memory || loadState_ == TLoadState::Loading || masterChange_) {
    TMemTable::DoBeforeInsert();
    return;
  }
  if (!connection_) DatabaseError(kRecordLocked);
  TServerEdit insert;
  insert.inserting = true;
  try {
    TOdbcStatement probe(*connection_);
    lastServerStatement_ = FirstRowStatement();
    probe.Execute(lastServerStatement_);
    insert.columns = probe.Columns();
  } catch (const std::exception& error) {
    RefuseChange(error);
  }
  serverEdit_ = std::move(insert);
  try {
    TMemTable::DoBeforeInsert();
  } catch (...) {
    serverEdit_.reset();
    throw;
  }
}

void TR8Table::DoAfterInsert() {
  if (layer_.Terminating() && policy_ != TOpenPolicy::toco_memory_memory && loadState_ != TLoadState::Loading)
    return;
  TMemTable::DoAfterInsert();
}

void TR8Table::SetAuditFields(bool inserting) {
  TField* createdBy = FindField("CreazioneUtente");
  TField* createdAt = FindField("CreazioneData");
  TField* changedBy = FindField("ModificaUtente");
  TField* changedAt = FindField("ModificaData");
  if (!createdBy || !createdAt || !changedBy || !changedAt) return;
  const std::string user = UpperCase(layer_.workstation.user);
  const TDateTime now = NowLocal();
  if (inserting || createdBy->AsString().empty()) Assign(*createdBy, user);
  if (inserting || createdAt->AsString().empty()) Assign(*createdAt, now);
  Assign(*changedBy, user);
  Assign(*changedAt, now);
  if (TField* guid = FindField("XMLGuid")) Assign(*guid, NewGuidText());
}

bool TR8Table::ServerRowIsStored(const std::vector<TOdbcColumnInfo>& columns,
                                  const std::vector<TVariant>& serverRow) const {
  const TRowValues stored = StoredRow();
  if (stored.empty()) return false;
  for (std::size_t s = 0; s < columns.size() && s < serverRow.size(); ++s) {
    const TField* field = FindField(columns[s].name);
    if (!field) continue;
    // The server value as a load would have put it into memory.
    TVariant value;
    try {
      value = HeldAs(AsStored(*field, serverRow[s], true), field->DataType());
    } catch (const EVariantError&) {
    }
    if (value != stored[field->Index()]) return false;
  }
  return true;
}

void TR8Table::WriteServerRow() {
  TServerEdit& edit = *serverEdit_;
  // An insert sends the columns given a value, leaving the others to the
  // server's defaults; an edit sends the columns whose value changed. Each
  // takes its column's kind: a value that does not convert fails the post.
  const TRowValues stored = StoredRow();
  std::vector<std::string> columns;
  std::vector<TVariant> values;
  for (const TOdbcColumnInfo& column : edit.columns) {
    const TField* field = FindField(column.name);
    if (!field || column.autoUnique || field->DataType() == TFieldType::AutoInc ||
        field->autoGenerateValue == TAutoGenerateValue::AutoInc)
      continue;
    if (edit.inserting ? field->IsNull() : field->Value() == stored[field->Index()]) continue;
    columns.push_back(BracketIdentifier(column.name));
    // A floating value read exactly came as text: it goes back as its double;
    // a value of any kind goes as the kind it is, an instant as itself.
    const TFieldType kind = ReadsFloatExactly(*field) || ReadsKindTagged(*field) || ReadsZoned(*field)
                                ? field->DataType()
                                : FieldDefOfColumn(column).type;
    values.push_back(HeldAs(field->Value(), kind));
    if (values.back().Type() == TVarType::DateTime && std::isinf(values.back().AsDateTime().days) &&
        !Dialect().HoldsEndlessDates())
      DatabaseError(kNoEndlessDates);
  }
  if (!edit.inserting && columns.empty()) return;  // values set again as they were: nothing to write
  TOdbcTransaction transaction(*connection_);
  TOdbcStatement statement(*connection_);
  if (edit.inserting) {
    std::string names, markers;
    for (const std::string& column : columns) {
      names += (names.empty() ? "" : ", ") + column;
      markers += markers.empty() ? "?" : ", ?";
    }
    const std::string table = Dialect().Identifier(PhysicalTableName());
    lastServerStatement_ = columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                           : "INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")";
    statement.Execute(lastServerStatement_, values);
    if (hasIdentity_ && !writeBackSuppressed_) {
      TOdbcStatement identity(*connection_);
      identity.Execute(Dialect().LastIdentityQuery());
      if (identity.Fetch()) {
        for (int i = 0; i < FieldCount(); ++i) {
          TField& field = Fields(i);
          if (field.DataType() == TFieldType::AutoInc || field.autoGenerateValue == TAutoGenerateValue::AutoInc)
            Assign(field, identity.Value(0));
        }
      }
    }
  } else {
    std::vector<TOdbcColumnInfo> serverColumns;
    const std::vector<TVariant> current = ReadServerRowForUpdate(edit.originalKey, &serverColumns);
    if (!ServerRowIsStored(serverColumns, current)) DatabaseError(kRecordChanged);
    std::string assignments;
    for (const std::string& column : columns) assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    std::vector<TVariant> parameters = values;
    const std::string condition = RowCondition(edit.originalKey, parameters);
    lastServerStatement_ =
        "UPDATE " + Dialect().Identifier(PhysicalTableName()) + " SET " + assignments + " WHERE " + condition;
    statement.Execute(lastServerStatement_, parameters);
    if (statement.RowCount() != 1) DatabaseError(kRecordLocked);
  }
  ReadBackWrittenRow();
  transaction.Commit();
}

void TR8Table::ReadBackWrittenRow() {
  // The server may have filled columns (defaults, triggers) or kept less of a
  // value than memory (time stamps to the millisecond): memory takes the row
  // as stored, so that a later edit compares with what the server holds.
  if (PrimaryIndexFields().empty()) return;
  const std::optional<TRowKey> key = KeyOfRow(false);
  if (!key) return;
  std::vector<TVariant> parameters;
  const std::string condition = RowCondition(*key, parameters);
  TOdbcStatement statement(*connection_);
  statement.Execute(ExactFloatsStatement(Dialect().Select(PhysicalTableName(), condition, 2)), parameters);
  if (!statement.Fetch()) return;
  std::vector<TVariant> row = statement.Row();
  if (statement.Fetch()) return;
  const auto& columns = statement.Columns();
  for (std::size_t s = 0; s < columns.size(); ++s) {
    TField* field = FindField(columns[s].name);
    if (!field) continue;
    // The server's value is no change of the user's: change handlers stay quiet.
    auto onChange = std::exchange(field->onChange, nullptr);
    try {
      const TVariant value = HeldAs(AsStored(*field, row[s], true), field->DataType());
      if (value != field->Value()) Assign(*field, value);
    } catch (const std::exception&) {
      // A value memory cannot hold stays as it was given.
    }
    field->onChange = std::move(onChange);
  }
}

void TR8Table::DoBeforePost() {
  TMemTable::DoBeforePost();
  if (policy_ == TOpenPolicy::toco_memory_memory || loadState_ == TLoadState::Loading || !serverEdit_) return;
  if (!serverEdit_->inserting && !Modified()) {
    serverEdit_.reset();
    return;
  }
  SetAuditFields(serverEdit_->inserting);
  for (int i = 0; i < IndexFieldCount(); ++i) {
    TField& field = IndexField(i);
    if (!field.IsNull()) continue;
    switch (StorageTypeOf(field.DataType())) {
      case TVarType::String: Assign(field, std::string(field.DataType() == TFieldType::FMTBcd ? "0" : "")); break;
      case TVarType::Integer: Assign(field, 0); break;
      case TVarType::Float: Assign(field, 0.0); break;
      default: break;
    }
  }
  try {
    WriteServerRow();
  } catch (const EDatabaseError&) {
    throw;
  } catch (const std::exception& error) {
    DatabaseError(error.what());
  }
  serverEdit_.reset();
  RemoveCacheFile();
  InvalidateSiblings();
}

void TR8Table::DoAfterPost() {
  if (loadState_ == TLoadState::Loading || writeBackSuppressed_) return;
  if (policy_ != TOpenPolicy::toco_memory_memory) TouchCatalogLastModified(NowLocal());
  TMemTable::DoAfterPost();
}

void TR8Table::DoBeforeDelete() {
  if (policy_ == TOpenPolicy::toco_memory_memory || loadState_ == TLoadState::Loading) {
    TMemTable::DoBeforeDelete();
    return;
  }
  TControlsOff controls(*this);
  const std::optional<TRowKey> key = KeyWhereClause();
  if (!key || !connection_) DatabaseError(kRecordLocked);
  // The user's handler runs before the server delete, so that its refusal
  // leaves both sides as they are.
  TMemTable::DoBeforeDelete();
  try {
    TOdbcTransaction transaction(*connection_);
    // Like a post, a delete never removes a row another session changed
    // since this table read it.
    std::vector<TOdbcColumnInfo> columns;
    const std::vector<TVariant> current = ReadServerRowForUpdate(*key, &columns);
    if (!ServerRowIsStored(columns, current)) DatabaseError(kRecordChanged);
    std::vector<TVariant> parameters;
    const std::string condition = RowCondition(*key, parameters);
    TOdbcStatement statement(*connection_);
    lastServerStatement_ = "DELETE FROM " + Dialect().Identifier(PhysicalTableName()) + " WHERE " + condition;
    statement.Execute(lastServerStatement_, parameters);
    if (statement.RowCount() != 1) DatabaseError(kRecordLocked);
    transaction.Commit();
  } catch (const EDatabaseError&) {
    throw;
  } catch (const std::exception&) {
    DatabaseError(kRecordLocked);
  }
  RemoveCacheFile();
}

void TR8Table::DoAfterDelete() {
  if (policy_ == TOpenPolicy::toco_memory_memory || loadState_ == TLoadState::Loading) {
    TMemTable::DoAfterDelete();
    return;
  }
  InvalidateSiblings();
  TMemTable::DoAfterDelete();
  if (!writeBackSuppressed_) TouchCatalogLastModified(NowLocal());
}

void TR8Table::DoAfterCancel() {
  TMemTable::DoAfterCancel();
  serverEdit_.reset();
}

void TR8Table::InvalidateSiblings() {
  if (!layer_.NetworkConnection() || !layer_.LocalConnection() || writeBackSuppressed_ ||
      connection_ == layer_.LocalConnection())
    return;
  // Only the memory of statements goes: a sibling's rows and its pending
  // change stay as they are, and its next search reads the server again.
  for (TR8Table* other : layer_.AllTables()) {
    if (other != this && other->Active() && other->connection_ == connection_ &&
        other->BaseTableName() == BaseTableName())
      other->ForgetLoadedQueries();
  }
}

}  // namespace zo
