/*
 * Fetches a single typed value from a table that is opened, searched by key and closed again
 * within one call. The caller's value is assigned only after a conversion succeeds, so a false
 * answer leaves it as it was.
 */
#include "photometry/data/LookupFieldValue.h"

#include <exception>
#include <memory>

#include "app/data/R8Table.h"
#include "app/data/TableAccess.h"
#include "platform/Field.h"

namespace zo {
namespace {

// Closes the lookup table however the search ends.
struct TTableCloser {
  // Refers to the caller's pointer rather than owning it, so it can be set up before the table is
  // opened.
  std::unique_ptr<TR8Table>& table;
  ~TTableCloser() { Cmdb_CloseTable(table); }
};

std::optional<TVariant> ReadAs(const TField& field, int typeCode) {
  switch (typeCode) {
    case 1:
    case 7:
      return TVariant(field.AsString());
    case 2:
    case 3:
    case 4:
      return TVariant(field.AsInteger());
    case 5:
      return TVariant(field.AsBoolean());
    case 6:
      return TVariant(field.AsFloat());
    case 9:
    case 10:
      return TVariant(field.AsDateTime());
    default:
      return std::nullopt;
  }
}

// For example, 17 is refused while 18 is accepted.
bool AcceptedUnread(int typeCode) { return typeCode == 14 || (typeCode >= 18 && typeCode <= 255); }

}  // namespace

bool LookupFieldValue(TDataLayer& layer, std::string_view alias, std::string_view tableName,
                      std::string_view fieldName, TVariant& value, int typeCode,
                      const std::vector<TVariant>& keyValues) {
  std::unique_ptr<TR8Table> table;
  TTableCloser closer{table};
  if (!Cmdb_OpenTable(layer, table, alias, tableName, false, "")) return false;
  if (!Cmdb_FindKey(*table, keyValues)) return false;
  const TField* field = table->FindField(fieldName);
  if (!field) return false;
  // Tested after the row and field are found, so such a code checks that they exist and leaves
  // value unchanged.
  if (AcceptedUnread(typeCode)) return true;
  try {
    std::optional<TVariant> read = ReadAs(*field, typeCode);
    if (!read) return false;
    value = *read;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zo
