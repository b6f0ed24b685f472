/*
 * Turns the description of a server result column into the definition of the memory field that
 * will hold it. The SQL type picks a first field type, then three adjustments follow, each working
 * on the type left by the one before: exact decimals, string size, auto-increment. Their order
 * therefore matters.
 */
#include "app/data/ServerFieldDefs.h"

#include <sqlext.h>
#include <sqlucode.h>

#include "platform/OdbcColumnRead.h"

namespace zo {

TFieldDef FieldDefOfColumn(const TOdbcColumnInfo& column) {
  TFieldDef def{column.name, TFieldType::String, 0};
  switch (column.sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_GUID: def.type = TFieldType::String; break;
    case SQL_WCHAR:
    case SQL_WVARCHAR: def.type = TFieldType::WideString; break;
    case SQL_LONGVARCHAR: def.type = TFieldType::Memo; break;
    case SQL_WLONGVARCHAR: def.type = TFieldType::WideMemo; break;
    case SQL_BIT: def.type = TFieldType::Boolean; break;
    case SQL_TINYINT:
    case SQL_SMALLINT: def.type = TFieldType::Smallint; break;
    case SQL_INTEGER: def.type = TFieldType::Integer; break;
    case SQL_BIGINT: def.type = TFieldType::Largeint; break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: def.type = TFieldType::Float; break;
    case SQL_TYPE_DATE:
    case SQL_DATE: def.type = TFieldType::Date; break;
    case SQL_TYPE_TIME:
    case SQL_TIME: def.type = TFieldType::Time; break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: def.type = TFieldType::DateTime; break;
    case SQL_BINARY:
    case SQL_VARBINARY: def.type = TFieldType::Bytes; break;
    case SQL_LONGVARBINARY: def.type = TFieldType::Blob; break;
    // A type not listed above, such as one private to a driver, is held as a string.
    default: def.type = TFieldType::String; break;
  }
  if (HoldsExactDecimals(column.sqlType, column.size)) {
    // Values a double would round are held and compared as the server's text.
    def.type = TFieldType::FMTBcd;
    def.textRule = TTextRule::DecimalNumbers();
  }
  // A VARCHAR of 40 gets size 40. A string column reported at 100000 or more keeps the 0 set at
  // the start, as do fields of other types.
  if (IsStringFieldType(def.type) && column.size < 100000) def.size = static_cast<int>(column.size);
  // Only the three integer types change here, so a server-generated DECIMAL keeps the type chosen
  // above.
  if (column.autoUnique && (def.type == TFieldType::Integer || def.type == TFieldType::Largeint ||
                            def.type == TFieldType::Smallint))
    def.type = TFieldType::AutoInc;
  return def;
}

}  // namespace zo
