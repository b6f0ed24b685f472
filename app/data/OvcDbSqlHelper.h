#pragma once
// The database-engine helper through which data-aware controls drive a
// table: key search, index choice, master-detail test. The operations that
// name a table expect a TR8Table and raise std::bad_cast for any other data
// set. Databases are reached through the connection of their alias, not
// through engine alias lists: those lists answer empty.

#include <string>
#include <vector>

#include "platform/IndexDef.h"
#include "platform/Variant.h"

namespace zo {

class TMemTable;

class TOvcDbSqlHelper {
 public:
  std::vector<std::string> AliasNames() const { return {}; }
  std::string AliasPath(const std::string&) const { return {}; }
  std::vector<std::string> TableNames(const std::string&) const { return {}; }

  [[nodiscard]] bool FindNearest(TMemTable& dataSet, const std::vector<TVariant>& values) const;
  // The table's index definitions; none for other data sets.
  std::vector<TIndexDef> IndexDefs(const TMemTable& dataSet) const;
  std::string IndexField(const TMemTable& dataSet, int position) const;
  int IndexFieldCount(const TMemTable& dataSet) const;
  std::string IndexFieldNames(const TMemTable& dataSet) const;
  // Empty for other data sets.
  std::string IndexName(const TMemTable& dataSet) const;
  // False for other data sets.
  bool IsDetail(const TMemTable& dataSet) const;
  // Nothing happens for other data sets.
  void SetIndexFieldNames(TMemTable& dataSet, const std::string& names) const;
  void SetIndexName(TMemTable& dataSet, const std::string& name) const;
};

}  // namespace zo
