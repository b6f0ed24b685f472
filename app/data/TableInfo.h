#pragma once
// The table-information record of an open table: its key fields and the
// columns of its DB_TABLES row. The data layer owns the records; a table and
// its record refer to each other.

#include <array>
#include <string>
#include <vector>

#include "platform/Variant.h"

namespace zo {

class TR8Table;

struct Cmdb_TableInfo {
  TR8Table* Table = nullptr;
  int ListIndex = 0;  // position in the list when the record was created
  std::string KeyFields;  // the key fields searched on, ";"-separated
  std::vector<std::string> KeyFieldList;
  std::string PrimaryKey;  // TAB_Primary, upper case
  std::string BaseTable;
  std::string IdentityField0;
  std::string IdentityField1;
  int FindKeyMethod = 0;
  int BufferCount = 0;
  std::string Policy;       // TAB_Policy as stored, then the effective policy's name
  std::string Performance;  // TAB_Performance as stored
  int KeyCount1 = 0;
  int KeyCount2 = 0;
  std::array<TVariant, 6> KeyValues1;
  std::array<TVariant, 6> KeyValues2;
};

}  // namespace zo
