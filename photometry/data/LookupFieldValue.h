#pragma once

#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace zo {

class TDataLayer;

// Reads one field of the row that a primary-key search finds in a table of
// the alias. Type codes: 1 or 7 text; 2, 3 or 4 integer; 5 boolean; 6 real;
// 9 or 10 date-time; 14 and 18..255 accepted without reading. False for any
// other code and for a table, row or field that is not found. The table is
// opened for this call only and closed on every path.
bool LookupFieldValue(TDataLayer& layer, std::string_view alias, std::string_view tableName,
                      std::string_view fieldName, TVariant& value, int typeCode,
                      const std::vector<TVariant>& keyValues);

}  // namespace zo
