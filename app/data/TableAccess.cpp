/*
 * Opens, indexes, positions and closes tables and queries, and keeps a record of key fields and
 * catalogue settings for a table. Cmdb_OpenTable calls Cmdb_SetIndex to choose the index, then
 * Cmdb_ReopenTable, which opens the data and has Cmdb_ReadCatalogEntry fill the record from the
 * table's row in DB_TABLES. The catalogue table is shared through the layer and a lookup moves its
 * cursor, so a row must be used before the next lookup. Navigation calls turn exceptions into
 * plain results, while record binding and value conversion raise ERendix8Error.
 */
#include "app/data/TableAccess.h"

#include <algorithm>
#include <exception>

#include "app/EngineLog.h"
#include "app/data/DataLayer.h"
#include "app/data/IndexDefinitionText.h"
#include "app/data/R8Query.h"
#include "app/data/R8Table.h"
#include "app/data/Rendix8Error.h"
#include "app/data/TextCase.h"
#include "platform/FilePath.h"
#include "platform/NumberFormat.h"
#include "platform/OdbcConnection.h"

namespace zo {
namespace {

constexpr const char* kCatalogName = "DB_TABLES";
constexpr const char* kCatalogKey = "TAB_Tabella";
constexpr int kDefaultBufferCount = 50;

// The fixed index definitions of DB_TABLES itself.
const std::vector<std::string> kCatalogIndexLines = {
    "[General]", "IndexesCount=1", "", "[Index0]", "IndexName=PK_Db_tables", "ColumnsCount=1",
    "Column0Name=TAB_Tabella ASC", "Unique=1", "Primary=1", "Descending=0", "IndexFieldNames=TAB_Tabella", ""};

bool IsCatalogTable(const TR8Table& table) { return table.BaseTableName() == kCatalogName; }

std::string TextOf(const TField* field) { return field ? field->AsString() : std::string(); }

void SetKeyFields(Cmdb_TableInfo& info, const std::string& keyFields) {
  info.KeyFields = keyFields;
  Cmdb_SplitFieldList(keyFields, info.KeyFieldList);
}

// Positions the catalogue table on the row of the table; null when the
// catalogue is closed or has no such row.
TR8Table* CatalogRowOf(TR8Table& table) {
  TR8Table* catalog = table.Layer().CatalogTable();
  if (!catalog || !catalog->Active()) return nullptr;
  // The lookup below passes just a table name, so the catalogue must be indexed on its key column
  // first. The index is left alone when it is already the right one.
  if (!EqualsIgnoringCase(catalog->IndexFieldNames(), kCatalogKey)) catalog->SetIndexFieldNames(kCatalogKey);
  // The qualified name selects TMemTable's own FindKey, even where TR8Table declares another.
  return catalog->TMemTable::FindKey({table.BaseTableName()}) ? catalog : nullptr;
}

// Copies the catalogue columns that every reading of the row takes.
void FillFromCatalog(Cmdb_TableInfo& info, const TR8Table& catalog, const TR8Table& table) {
  // TAB_Primary replaces the key fields bound earlier from the active index, so KeyFields,
  // KeyFieldList and PrimaryKey agree after a catalogue read. A missing column reads as an empty
  // text.
  const std::string primary = UpperCase(TextOf(catalog.FindField("TAB_Primary")));
  SetKeyFields(info, primary);
  info.PrimaryKey = primary;
  info.BaseTable = UpperCase(TextOf(catalog.FindField("TAB_BaseTable")));
  info.IdentityField0 = UpperCase(TextOf(catalog.FindField("TAB_IdentityField0")));
  info.IdentityField1 = UpperCase(TextOf(catalog.FindField("TAB_IdentityField1")));
  const TField* method = catalog.FindField("TAB_FindKeyMethod");
  info.FindKeyMethod = method ? static_cast<int>(method->AsInteger()) : 0;
  const TField* buffers = catalog.FindField("TAB_BufferCount");
  // A missing column or a 0 gives 50. An active table then caps the count at its rows: 50 with 20
  // rows becomes 20, and with no rows becomes 0, which the last step raises to 1. A closed table
  // is not capped.
  int count = buffers ? static_cast<int>(buffers->AsInteger()) : 0;
  if (count == 0) count = kDefaultBufferCount;
  if (table.Active()) count = std::min(count, table.RecordCount());
  info.BufferCount = std::max(count, 1);
}

// Runs the action and returns its result, or returns the given fallback when the layer is
// terminating or the action throws a std::exception. The fallback has the action's result type,
// which cannot be void, so actions with nothing to report return true.
template <typename Action>
auto Guarded(const TR8Table& table, Action action, decltype(action()) otherwise) {
  if (table.Layer().Terminating()) return otherwise;
  try {
    return action();
  } catch (const std::exception&) {
    return otherwise;
  }
}

}  // namespace

TOdbcConnection* Cmdb_ConnectionOf(const TDataLayer& layer, std::string_view alias) {
  return layer.ConnectionOf(alias);
}

// An alias without a connection answers false, just as a missing table does.
bool Cmdb_TableExists(const TDataLayer& layer, std::string_view tableName, std::string_view alias) {
  const TOdbcConnection* connection = layer.ConnectionOf(alias);
  return connection && layer.Catalogs().CatalogHasTable(connection->Name(), tableName);
}

TR8Table* Cmdb_CatalogTable(const TDataLayer& layer) { return layer.CatalogTable(); }

// Sets the alias and connection but gives the query no SQL. If a step after creation throws, the
// result is false and the variable already holds the new query, not the previous one.
bool Cmdb_OpenQuery(TDataLayer& layer, std::unique_ptr<TR8Query>& query, std::string_view alias) {
  try {
    query = std::make_unique<TR8Query>(layer);
    query->SetDatabaseName(std::string(alias));
    query->SetConnection(layer.ConnectionOf(alias));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Close comes before the reset, so a query whose Close throws is still owned by the caller.
void Cmdb_CloseQuery(std::unique_ptr<TR8Query>& query) {
  if (!query) return;
  try {
    query->Close();
    query.reset();
  } catch (const std::exception&) {
    // The variable is left as it was.
  }
}

// The previous table is released first, even if the new one then fails to open. The new table is
// built in a local variable and handed over only after the last step, so a false result leaves the
// caller with null.
bool Cmdb_OpenTable(TDataLayer& layer, std::unique_ptr<TR8Table>& table, std::string_view alias,
                    std::string_view tableName, bool selectAll, const std::string& keyFields) {
  table.reset();
  try {
    auto opened = std::make_unique<TR8Table>(layer);
    opened->SetDatabaseName(std::string(alias));
    // Drops whatever follows the first dot: ORDERS.DB becomes ORDERS. Without a dot, find returns
    // npos and substr keeps the whole name.
    opened->SetTableName(std::string(tableName.substr(0, tableName.find('.'))));
    opened->SetConnection(layer.ConnectionOf(alias));
    // The alias must already be set, since the search for a primary key depends on it. Choosing
    // the index before opening also means that Cmdb_ReadCatalogEntry finds it set and keeps it.
    Cmdb_SetIndex(*opened, keyFields);
    if (!Cmdb_ReopenTable(*opened)) return false;
    if (selectAll && !Cmdb_SelectAll(*opened)) return false;
    table = std::move(opened);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Closes and opens the table, reads its catalogue entry and goes to the first row. A failed Open
// is logged and shows up as false through Active. Close stands outside the try block, so its
// exceptions reach the caller.
bool Cmdb_ReopenTable(TR8Table& table) {
  const bool controlsWereEnabled = !table.ControlsDisabled();
  table.DisableControls();
  table.BeginUpdate();
  // The destructor undoes the update and control locks on every way out, exceptions included.
  // Controls are enabled again only if they were enabled on entry, so a caller that had disabled
  // them keeps them disabled.
  struct TRestore {
    TR8Table& table;
    bool enable;
    ~TRestore() {
      table.EndUpdate();
      if (enable) table.EnableControls();
    }
  } restore{table, controlsWereEnabled};

  table.Close();
  try {
    table.Open();
  } catch (const std::exception& error) {
    LogProc(error.what());
  }
  if (table.Active()) {
    try {
      // A false here returns with the table still open; Cmdb_OpenTable then discards its local
      // table.
      if (!Cmdb_ReadCatalogEntry(table)) return false;
    } catch (const std::exception& error) {
      LogProc(error.what());
      return false;
    }
    table.First();
  }
  return table.Active();
}

// Returns false only when the layer has no catalogue table. A missing row or a failed read just
// sends a debug message and returns true, so a table unknown to the catalogue can still be opened.
// A failure to bind the record is thrown to the caller.
bool Cmdb_ReadCatalogEntry(TR8Table& table) {
  Cmdb_TableInfo* info = nullptr;
  const std::string primaryKey = Cmdb_PrimaryKeyOf(table, info);
  // The primary key serves only as a fallback: an index already chosen stays in place.
  if (table.IndexFieldNames().empty()) {
    if (!primaryKey.empty())
      table.SetIndexFieldNames(primaryKey);
    else
      Cmdb_DebugMessage(table.Layer(), "R8 error: Primary Index undefined for " + table.TableName());
  }
  // The lookup above may have left info null, for the catalogue table or a table without a record.
  // Cmdb_PutTableInfo creates the record when needed and never returns null.
  info = Cmdb_PutTableInfo(table, table.IndexFieldNames());
  const TR8Table* catalog = table.Layer().CatalogTable();
  if (!catalog) return false;
  try {
    const TR8Table* row = CatalogRowOf(table);
    if (!row) {
      Cmdb_DebugMessage(table.Layer(), "R8: Table " + table.BaseTableName() + " not found in DB_TABLES...");
      return true;
    }
    FillFromCatalog(*info, *row, table);
  } catch (const std::exception&) {
    Cmdb_DebugMessage(table.Layer(), "R8: error reading DB_TABLES...");
  }
  return true;
}

void Cmdb_CloseTable(std::unique_ptr<TR8Table>& table) {
  if (!table) return;
  try {
    table->Close();
    table.reset();
  } catch (const std::exception&) {
    // The variable is left as it was.
  }
}

bool Cmdb_SelectAll(TR8Table& table) { return Cmdb_RunTableSQL(table, table.WholeTableStatement()); }

bool Cmdb_RunTableSQL(TR8Table& table, const std::string& sql) {
  return Guarded(table, [&] { return table.LoadSQL(sql); }, false);
}

// For DB_TABLES the key fields are set to the fixed key on each call, whatever the record held
// before. Without a record the result is null and keyFields is emptied.
Cmdb_TableInfo* Cmdb_TableInfoOf(TR8Table& table, std::string& keyFields) {
  Cmdb_TableInfo* info = table.TableInfo();
  if (info && IsCatalogTable(table)) SetKeyFields(*info, kCatalogKey);
  keyFields = info ? info->KeyFields : std::string();
  return info;
}

// Reuses the table's record or has the layer add one. Both key counts and KeyFields are reset, but
// a reused record keeps its PrimaryKey and KeyFieldList. A caller that needs the list to match
// must split the fields itself, as Cmdb_SetIndex does.
Cmdb_TableInfo* Cmdb_PutTableInfo(TR8Table& table, const std::string& keyFields) {
  try {
    Cmdb_TableInfo* info = table.TableInfo();
    if (!info) info = &table.Layer().AddTableInfo();
    info->Table = &table;
    info->KeyCount1 = info->KeyCount2 = 0;
    info->KeyFields = keyFields;
    table.SetTableInfo(info);
    return info;
  } catch (const std::exception& error) {
    throw ERendix8Error(error.what(), std::current_exception(), 0, 1002, "Cmdb_PutTableInfo");
  }
}

void Cmdb_RemoveTableInfo(TR8Table& table) {
  if (!table.TableInfo()) return;
  // The table lets go of its record before the layer removes it, so it does not keep a pointer to
  // a removed record.
  table.SetTableInfo(nullptr);
  table.Layer().RemoveTableInfosOf(&table);
}

// Tries the fixed key of DB_TABLES, then the PrimaryKey in the record, then, for three aliases
// only, the index definitions. Empty means that no key is known. On return info holds the record
// if one was found, and null for DB_TABLES.
std::string Cmdb_PrimaryKeyOf(TR8Table& table, Cmdb_TableInfo*& info) {
  info = nullptr;
  if (IsCatalogTable(table)) return kCatalogKey;
  std::string keyFields;
  info = Cmdb_TableInfoOf(table, keyFields);
  if (info && !info->PrimaryKey.empty()) return info->PrimaryKey;
  const std::string alias = UpperCase(table.DatabaseName());
  std::string primary;
  // The loop does not stop at a match, so with several primary definitions the last one wins.
  if (alias == "R8LOC" || alias == kAliasExport || alias == kAliasLocal)
    for (const TIndexDef& def : table.IndexDefs())
      if (def.Has(ixPrimary)) primary = def.fields;
  return primary;
}

// Unlike the read done on opening, this one also takes the policy and performance columns. The
// record is bound with empty key fields before the lookup, so a false result for a missing row
// leaves them empty.
bool Cmdb_ReadTableInfo(TR8Table& table) {
  try {
    Cmdb_TableInfo* info = Cmdb_PutTableInfo(table, "");
    const TR8Table* row = CatalogRowOf(table);
    if (!row) return false;
    FillFromCatalog(*info, *row, table);
    info->Policy = TextOf(row->FindField("TAB_Policy"));
    info->Performance = TextOf(row->FindField("TAB_Performance"));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Stores the lines as one text in the table's catalogue row. Text that is already there counts as
// success without an edit.
bool Cmdb_WriteIndexDefs(TR8Table& table, const std::vector<std::string>& lines) {
  try {
    TR8Table* row = CatalogRowOf(table);
    TField* indexes = row ? row->FindField("TAB_Indexes") : nullptr;
    if (!indexes) return false;
    const std::string text = JoinLines(lines);
    if (indexes->AsString() == text) return true;
    // The catalogue row in memory may be older than the server's (the stamps
    // are written around it): the edit starts from the row as it is now.
    if (!row->RefreshRow()) return false;
    // The refresh may have brought in the same text from the server, in which case nothing needs
    // posting.
    if (indexes->AsString() == text) return true;
    try {
      row->Edit();
      indexes->SetValue(text);
      row->Post();
    } catch (const std::exception&) {
      // Ends the edit so that the shared catalogue table does not stay in edit mode. Should Cancel
      // itself throw, the outer handler still returns false.
      row->Cancel();
      return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// DB_TABLES gets its fixed lines without a catalogue lookup. On a false result the caller's lines
// are unchanged.
bool Cmdb_ReadIndexDefs(TR8Table& table, std::vector<std::string>& lines) {
  if (IsCatalogTable(table)) {
    lines = kCatalogIndexLines;
    return true;
  }
  try {
    const TR8Table* row = CatalogRowOf(table);
    const TField* indexes = row ? row->FindField("TAB_Indexes") : nullptr;
    if (!indexes) return false;
    lines = SplitLines(indexes->AsString());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Empty keyFields ask for the primary key. Names are compared in upper case, so asking for "name"
// while "NAME" is active returns at once and leaves the record untouched. If no primary key is
// known and an index is active, a message is sent and the index is cleared.
void Cmdb_SetIndex(TR8Table& table, const std::string& keyFields) {
  if (table.Layer().Terminating()) return;
  std::string wanted = UpperCase(keyFields);
  const std::string current = UpperCase(table.IndexFieldNames());
  if (!wanted.empty() && wanted == current) return;
  if (wanted.empty()) {
    Cmdb_TableInfo* info = nullptr;
    wanted = UpperCase(Cmdb_PrimaryKeyOf(table, info));
    if (wanted == current) return;
    if (wanted.empty()) Cmdb_DebugMessage(table.Layer(), "R8 error: Primary Index undefined for " + table.TableName());
  }
  Cmdb_TableInfo* info = Cmdb_PutTableInfo(table, wanted);
  // Binding the record sets only the KeyFields text, so the list is brought in line here.
  Cmdb_SplitFieldList(wanted, info->KeyFieldList);
  if (table.IndexFieldNames() != wanted) table.SetIndexFieldNames(wanted);
}

// "A;;B" gives "A", " " and "B": an empty item between separators becomes a single blank and keeps
// its place. "A;" gives just "A", because the loop ends once start reaches the end of the text. An
// empty text gives an empty list.
void Cmdb_SplitFieldList(const std::string& fields, std::vector<std::string>& list) {
  list.clear();
  std::size_t start = 0;
  while (start < fields.size()) {
    std::size_t end = fields.find(';', start);
    if (end == std::string::npos) end = fields.size();
    const std::string item = fields.substr(start, end - start);
    list.push_back(item.empty() ? " " : item);
    start = end + 1;
  }
}

// A closed table answers false without a search.
bool Cmdb_FindKey(TR8Table& table, const std::vector<TVariant>& values) {
  return Guarded(table, [&] { return table.Active() && table.FindKey(values); }, false);
}

void Cmdb_FindNearest(TR8Table& table, const std::vector<TVariant>& values) {
  Guarded(table, [&] { return table.FindNearest(values); }, false);
}

// The outcome is not reported: a failure or a terminating layer looks the same to the caller as
// success.
void Cmdb_SetRange(TR8Table& table, const std::vector<TVariant>& low, const std::vector<TVariant>& high) {
  Guarded(table, [&] {
    table.SetRange(low, high);
    return true;
  }, false);
}

void Cmdb_SetRangeEqual(TR8Table& table, const std::vector<TVariant>& values) {
  Guarded(table, [&] {
    table.SetRangeEqual(values);
    return true;
  }, false);
}

void Cmdb_CancelRange(TR8Table& table) {
  Guarded(table, [&] {
    table.CancelRange();
    return true;
  }, false);
}

// Pairs the position with the last server statement. The result is null when the layer is
// terminating or the position cannot be taken.
std::unique_ptr<Cmdb_Bookmark> Cmdb_GetBookmark(TR8Table& table) {
  return Guarded(table, [&] {
    return std::make_unique<Cmdb_Bookmark>(Cmdb_Bookmark{table.GetBookmark(), table.LastServerStatement()});
  }, std::unique_ptr<Cmdb_Bookmark>());
}

// A null bookmark counts as success and leaves the cursor where it is, so a result of
// Cmdb_GetBookmark can be passed on unchecked. Only the position is used, not the stored
// statement.
bool Cmdb_GotoBookmark(TR8Table& table, const Cmdb_Bookmark* bookmark) {
  if (table.Layer().Terminating()) return false;
  if (!bookmark) return true;
  try {
    table.GotoBookmark(bookmark->Position);
    return true;
  } catch (const std::exception&) {
  }
  // A first failure is not final: the position is tried once more from the last row. If that fails
  // too, the cursor may be left there.
  try {
    table.Last();
    table.GotoBookmark(bookmark->Position);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Cmdb_FreeBookmark(TR8Table&, std::unique_ptr<Cmdb_Bookmark>& bookmark) { bookmark.reset(); }

// Types not listed answer false, Largeint, FMTBcd and Boolean among them.
bool Cmdb_IsUnquotedFieldType(TFieldType type) {
  switch (type) {
    case TFieldType::Smallint:
    case TFieldType::Integer:
    case TFieldType::Word:
    case TFieldType::Float:
    case TFieldType::Single:
    case TFieldType::Currency:
    case TFieldType::AutoInc: return true;
    default: return false;
  }
}

bool Cmdb_IsStringFieldType(TFieldType type) { return IsStringFieldType(type); }

// Null becomes an empty text and simple values pass unchanged. Dates and blobs raise code 1003;
// Cmdb_FieldVariantToTVarRec accepts them when the field type calls for them.
TVariant Cmdb_VariantToTVarRec(const TVariant& value) {
  switch (value.Type()) {
    case TVarType::Null: return std::string();
    case TVarType::Boolean:
    case TVarType::Integer:
    case TVarType::Float:
    case TVarType::String: return value;
    case TVarType::DateTime:
    case TVarType::Blob: break;
  }
  throw ERendix8Error(std::string("Unknown type ") + value.TypeName(), nullptr, 0, 1003, "Cmdb_VariantToTVarRec");
}

// Converts by the type of the receiving field rather than by that of the value, so the text "12"
// becomes the number 12 for an Integer field and stays text for a String field.
TVariant Cmdb_FieldVariantToTVarRec(const TVariant& value, TFieldType fieldType) {
  const bool integerField =
      fieldType == TFieldType::Smallint || fieldType == TFieldType::Integer || fieldType == TFieldType::Word;
  // Null and "" become 0 for these three types before any conversion is tried. AutoInc and
  // Largeint are not in the group and go straight to AsInteger.
  if (integerField && (value.IsNull() || (value.Type() == TVarType::String && value.String().empty()))) return 0;
  try {
    switch (fieldType) {
      case TFieldType::Unknown: return std::string();
      // Memo columns hold texts too, and a detail may be keyed on one.
      case TFieldType::String:
      case TFieldType::WideString:
      case TFieldType::Memo:
      case TFieldType::WideMemo: return value.AsString();
      case TFieldType::Smallint:
      case TFieldType::Integer:
      case TFieldType::Word:
      case TFieldType::AutoInc:
      case TFieldType::Largeint: return value.AsInteger();
      case TFieldType::Boolean: return value.AsBoolean();
      case TFieldType::Float:
      case TFieldType::Single:
      case TFieldType::Currency: return value.AsFloat();
      // An exact decimal keeps every digit of its text, and of a double.
      case TFieldType::FMTBcd: return value.IsNull() ? TVariant(std::string()) : value.ConvertedTo(TVarType::String);
      // Dates, time stamps and binaries link details too: as the values they are.
      case TFieldType::Date:
      case TFieldType::Time:
      case TFieldType::DateTime: return value.AsDateTime();
      case TFieldType::Bytes:
      case TFieldType::Blob: return value.AsBlob();
      // Values of any kind link as the value the detail's column takes.
      case TFieldType::Variant:
      case TFieldType::NumericVariant: return HeldAs(value, fieldType);
    }
  } catch (const EVariantError& error) {
    // A failed conversion is raised as code 1001 with the original exception kept inside, so
    // callers can handle one error class.
    throw ERendix8Error(error.what(), std::current_exception(), 0, 1001, "Cmdb_VariantToTVarRec");
  }
  throw ERendix8Error(std::string("Unknown type ") + value.TypeName(), nullptr, 0, 1003, "Cmdb_VariantToTVarRec");
}

// True becomes "-1" and false "0". A blob gives an empty text.
std::string Cmdb_TVarRecToStr(const TVariant& value) {
  switch (value.Type()) {
    case TVarType::Boolean: return value.AsBoolean() ? "-1" : "0";
    case TVarType::Float: return FormatGeneral(value.Float());
    case TVarType::Blob: return {};
    default: return value.AsString();
  }
}

// Copies the leading values, at most capacity of them: from five values, a capacity of 2 copies
// two and a capacity of 10 copies five. Taking the smaller number keeps the end iterator inside
// the source.
std::vector<TVariant> Cmdb_CopyTVarRecArray(const std::vector<TVariant>& values, std::size_t capacity) {
  return std::vector<TVariant>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(capacity, values.size())));
}

// The callback is optional; without one the text is dropped.
void Cmdb_DebugMessage(const TDataLayer& layer, const std::string& text) {
  if (layer.debugMessage) layer.debugMessage(text);
}

}  // namespace zo
