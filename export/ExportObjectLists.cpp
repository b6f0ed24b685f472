/*
 * Keeps the two object lists by linear search on the raw pointer, so an entry is recognised by the
 * address of the object it holds and not by its content. Both register functions search first and
 * append only on a miss, so registering an object again overwrites its values in place.
 */
#include "export/ExportObjectLists.h"

#include <algorithm>

namespace zo {

TDataItemEntry* FindDataItemEntry(TDataItemList& list, const IUldDataItem* item) {
  const auto at = std::ranges::find(list.Entries, item, [](const TDataItemEntry& e) { return e.Item.get(); });
  return at == list.Entries.end() ? nullptr : &*at;
}

TDataItemEntry& RegisterDataItem(TDataItemList& list, const std::shared_ptr<IUldDataItem>& item,
                                 std::int32_t value) {
  TDataItemEntry* entry = FindDataItemEntry(list, item.get());
  if (!entry) entry = &list.Entries.emplace_back(TDataItemEntry{item, 0});
  entry->Value = value;
  return *entry;
}

TLeoEntry* FindLeoEntry(TLeoList& list, const IUldLightEmittingObject* object) {
  const auto at = std::ranges::find(list.Entries, object, [](const TLeoEntry& e) { return e.Object.get(); });
  return at == list.Entries.end() ? nullptr : &*at;
}

TLeoEntry& RegisterLeo(TLeoList& list, const std::shared_ptr<IUldLightEmittingObject>& object, std::int32_t value1,
                       std::int32_t value2) {
  TLeoEntry* entry = FindLeoEntry(list, object.get());
  // A known object keeps the turns gathered in its Transform; just the two values below are
  // replaced.
  if (!entry) {
    entry = &list.Entries.emplace_back();
    entry->Object = object;
  }
  entry->Value1 = value1;
  entry->Value2 = value2;
  return *entry;
}

void FreeDataItemList(TDataItemList& list) { list.Entries.clear(); }

void FreeLeoList(TLeoList& list) { list.Entries.clear(); }

}  // namespace zo
