/*
 * Gives callers that hold only a TMemTable the index functions of TR8Table, found by a cast at run
 * time. Each call forwards to the table it is given. For another kind of table, the pointer casts
 * lead to an empty answer, false or no action, while the reference casts throw std::bad_cast.
 */
#include "app/data/OvcDbSqlHelper.h"

#include "app/data/R8Table.h"

namespace zo {

// Throws std::bad_cast unless the data set is a TR8Table.
bool TOvcDbSqlHelper::FindNearest(TMemTable& dataSet, const std::vector<TVariant>& values) const {
  return dynamic_cast<TR8Table&>(dataSet).FindNearest(values);
}

std::vector<TIndexDef> TOvcDbSqlHelper::IndexDefs(const TMemTable& dataSet) const {
  const auto* table = dynamic_cast<const TR8Table*>(&dataSet);
  return table ? table->IndexDefs() : std::vector<TIndexDef>{};
}

// Needs no cast, as TMemTable itself knows its index fields.
std::string TOvcDbSqlHelper::IndexField(const TMemTable& dataSet, int position) const {
  return dataSet.IndexField(position).FieldName();
}

int TOvcDbSqlHelper::IndexFieldCount(const TMemTable& dataSet) const { return dataSet.IndexFieldCount(); }

std::string TOvcDbSqlHelper::IndexFieldNames(const TMemTable& dataSet) const {
  return dynamic_cast<const TR8Table&>(dataSet).IndexFieldNames();
}

std::string TOvcDbSqlHelper::IndexName(const TMemTable& dataSet) const {
  const auto* table = dynamic_cast<const TR8Table*>(&dataSet);
  return table ? table->IndexName() : std::string();
}

// A table counts as a detail while it has a master source.
bool TOvcDbSqlHelper::IsDetail(const TMemTable& dataSet) const {
  const auto* table = dynamic_cast<const TR8Table*>(&dataSet);
  return table && table->MasterSource() != nullptr;
}

void TOvcDbSqlHelper::SetIndexFieldNames(TMemTable& dataSet, const std::string& names) const {
  if (auto* table = dynamic_cast<TR8Table*>(&dataSet)) table->SetIndexFieldNames(names);
}

void TOvcDbSqlHelper::SetIndexName(TMemTable& dataSet, const std::string& name) const {
  if (auto* table = dynamic_cast<TR8Table*>(&dataSet)) table->SetIndexName(name);
}

}  // namespace zo
