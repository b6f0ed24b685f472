#pragma once
// The procedural layer through which the rest of the program reaches the
// database: connections by alias, opening and closing tables by alias and
// name, key fields, key searches, ranges and bookmarks, the table-information
// record of each open table, index definitions kept in DB_TABLES, and key
// value conversions. The routines return False or null instead of raising,
// and the searches, ranges, loads and bookmarks do nothing while the
// application is terminating. Table names may carry the extension ".DB"
// that the stored names use; it is cut off.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/TableInfo.h"
#include "platform/FieldType.h"
#include "platform/MemTable.h"
#include "platform/Variant.h"

namespace zo {

class TDataLayer;
class TOdbcConnection;
class TR8Query;
class TR8Table;

struct Cmdb_Bookmark {
  TBookmark Position;
  std::string LoadedSQL;  // the table's last server statement when the position was saved
};

// Connections and catalogue.
TOdbcConnection* Cmdb_ConnectionOf(const TDataLayer& layer, std::string_view alias);
bool Cmdb_TableExists(const TDataLayer& layer, std::string_view tableName, std::string_view alias);
TR8Table* Cmdb_CatalogTable(const TDataLayer& layer);

// Open and close.
// A closed query bound to the alias's connection; false only when it cannot
// be created.
[[nodiscard]] bool Cmdb_OpenQuery(TDataLayer& layer, std::unique_ptr<TR8Query>& query, std::string_view alias);
void Cmdb_CloseQuery(std::unique_ptr<TR8Query>& query);
[[nodiscard]] bool Cmdb_OpenTable(TDataLayer& layer, std::unique_ptr<TR8Table>& table, std::string_view alias,
                                  std::string_view tableName, bool selectAll, const std::string& keyFields);
[[nodiscard]] bool Cmdb_ReopenTable(TR8Table& table);
void Cmdb_CloseTable(std::unique_ptr<TR8Table>& table);
[[nodiscard]] bool Cmdb_SelectAll(TR8Table& table);
// False while terminating and when the rows could not be loaded.
[[nodiscard]] bool Cmdb_RunTableSQL(TR8Table& table, const std::string& sql);

// Table-information records.
Cmdb_TableInfo* Cmdb_TableInfoOf(TR8Table& table, std::string& keyFields);
Cmdb_TableInfo* Cmdb_PutTableInfo(TR8Table& table, const std::string& keyFields);
void Cmdb_RemoveTableInfo(TR8Table& table);
// The table's primary key fields; info receives its record (null for DB_TABLES).
std::string Cmdb_PrimaryKeyOf(TR8Table& table, Cmdb_TableInfo*& info);
[[nodiscard]] bool Cmdb_ReadTableInfo(TR8Table& table);
[[nodiscard]] bool Cmdb_ReadCatalogEntry(TR8Table& table);
[[nodiscard]] bool Cmdb_WriteIndexDefs(TR8Table& table, const std::vector<std::string>& lines);
[[nodiscard]] bool Cmdb_ReadIndexDefs(TR8Table& table, std::vector<std::string>& lines);

// Keys, searches, ranges and bookmarks.
void Cmdb_SetIndex(TR8Table& table, const std::string& keyFields);
// Items are not trimmed; an empty item between two separators becomes " ";
// a trailing separator adds nothing.
void Cmdb_SplitFieldList(const std::string& fields, std::vector<std::string>& list);
[[nodiscard]] bool Cmdb_FindKey(TR8Table& table, const std::vector<TVariant>& values);
void Cmdb_FindNearest(TR8Table& table, const std::vector<TVariant>& values);
void Cmdb_SetRange(TR8Table& table, const std::vector<TVariant>& low, const std::vector<TVariant>& high);
void Cmdb_SetRangeEqual(TR8Table& table, const std::vector<TVariant>& values);
void Cmdb_CancelRange(TR8Table& table);
std::unique_ptr<Cmdb_Bookmark> Cmdb_GetBookmark(TR8Table& table);
[[nodiscard]] bool Cmdb_GotoBookmark(TR8Table& table, const Cmdb_Bookmark* bookmark);
void Cmdb_FreeBookmark(TR8Table& table, std::unique_ptr<Cmdb_Bookmark>& bookmark);

// Field types and key values.
// Types written into SQL without quotes: small integer, integer, word,
// float, currency and auto-increment.
bool Cmdb_IsUnquotedFieldType(TFieldType type);
bool Cmdb_IsStringFieldType(TFieldType type);
// A dynamic value as a key value: Null becomes the empty text; date-times
// and blobs raise ERendix8Error 1003.
TVariant Cmdb_VariantToTVarRec(const TVariant& value);
// A value as the key value of a field of the given type: integer fields read
// an empty text or Null as 0; string and wide-string fields take text, exact
// decimals every digit of a double; dates, times and binaries keep their
// kind. Values that do not convert raise ERendix8Error 1001, a field type
// outside the known ones 1003.
TVariant Cmdb_FieldVariantToTVarRec(const TVariant& value, TFieldType fieldType);
// The text of a key value with "." as decimal point; True is "-1".
std::string Cmdb_TVarRecToStr(const TVariant& value);
// The first values, at most capacity of them.
std::vector<TVariant> Cmdb_CopyTVarRecArray(const std::vector<TVariant>& values, std::size_t capacity);
void Cmdb_DebugMessage(const TDataLayer& layer, const std::string& text);

}  // namespace zo
