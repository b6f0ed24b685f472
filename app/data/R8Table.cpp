/*
 * Keeps a server table's name, connection, index order and remembered statements in step while it
 * is reindexed, emptied, closed and destroyed. The layer knows the table from construction to
 * destruction. Server statements are built from the table name by the connection's dialect.
 * Closing drops the field maps and remembered statements, so the next open learns them again.
 */
#include "app/data/R8Table.h"

#include "app/data/DataLayer.h"
#include "app/data/TableAccess.h"
#include "app/data/TextCase.h"
#include "platform/OdbcConnection.h"

namespace zo {

TR8Table::TR8Table(TDataLayer& layer, std::string name) : TMemTable(std::move(name)), layer_(layer) {
  // The servers compare texts without case; memory keys and filters do too,
  // by the rule of the table's engine once it opens.
  SetTextCase(TTextCase::Latin);
  layer_.RegisterTable(this);
}

TR8Table::~TR8Table() {
  try {
    Close();
  } catch (...) {
    // A close handler failing must not stop the table from going away.
  }
  // Repeated here because a Close that threw may not have reached DoAfterClose.
  ForgetLoadedQueries();
  layer_.UnregisterTable(this);
}

// A closed table only stores the alias and keeps its connection. An open one also keeps its old
// connection when the layer has none for the alias.
void TR8Table::SetDatabaseName(const std::string& alias) {
  if (!Active()) {
    databaseName_ = alias;
    return;
  }
  Close();
  databaseName_ = alias;
  if (TOdbcConnection* connection = layer_.ConnectionOf(alias)) connection_ = connection;
  Open();
}

// The same name is accepted even on an open table, as the comparison comes first.
void TR8Table::SetTableName(const std::string& name) {
  if (name == tableName_) return;
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
  tableName_ = name;
}

// "A2_Sets.db" gives "A2_SETS"; without a dot, find returns npos and the whole name is used.
std::string TR8Table::BaseTableName() const { return UpperCase(tableName_.substr(0, tableName_.find('.'))); }

const TSqlDialect& TR8Table::Dialect() const {
  static const TSqlDialect kPlain;
  return connection_ ? connection_->Dialect() : kPlain;
}

std::string TR8Table::BracketIdentifier(const std::string& name) const { return Dialect().Identifier(name); }

std::string TR8Table::WholeTableStatement() const { return Dialect().Select(PhysicalTableName()); }

std::string TR8Table::FirstRowStatement() const { return Dialect().Select(PhysicalTableName(), {}, 1); }

std::string TR8Table::PrimaryIndexFields() const {
  for (const TIndexDef& def : IndexDefs())
    if (def.Has(ixPrimary)) return def.fields;
  for (const TIndexDef& def : IndexDefs())
    if (def.Has(ixUnique)) return def.fields;
  return {};
}

std::string TR8Table::ErrorSource() const { return Name().empty() ? tableName_ : Name(); }

// Field and state notifications are dropped while a fetch fills rows, unless a master change
// drives it.
void TR8Table::DataEvent(TDataEvent event) {
  if (fetchInProgress_ && !masterChange_ &&
      (event == TDataEvent::FieldChange || event == TDataEvent::UpdateState))
    return;
  TMemTable::DataEvent(event);
}

// Both preparations run before the base class takes the new order, since they may read rows again
// and raise; the old order then stays.
void TR8Table::SetIndexFieldNames(const std::string& names) {
  std::vector<std::string> fields;
  Cmdb_SplitFieldList(names, fields);
  ReadFloatsExactly(fields);
  HoldKindsOfCompared(fields);
  TMemTable::SetIndexFieldNames(names);
  Cmdb_TableInfo* info = Cmdb_PutTableInfo(*this, names);
  Cmdb_SplitFieldList(names, info->KeyFieldList);
}

// Forgetting the statements lets them fetch their rows again; during a load they are kept.
void TR8Table::EmptyTable() {
  if (policy_ != TOpenPolicy::toco_memory_memory && loadState_ != TLoadState::Loading) ForgetLoadedQueries();
  TMemTable::EmptyTable();
}

void TR8Table::DoAfterClose() {
  TMemTable::DoAfterClose();
  Cmdb_RemoveTableInfo(*this);
  ClearFieldDefs();
  ForgetLoadedQueries();
  exactFloats_.clear();
  sql_.clear();
  serverFieldOfMemory_.clear();
  memoryFieldOfServer_.clear();
  cacheSource_.reset();
}

}  // namespace zo
