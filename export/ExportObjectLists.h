#pragma once
// The objects one export hands to DIALux, each with the values the object
// placement keeps for it. A light-emitting object also carries the turns
// given to it so far, so that its rotation can be sent again as a whole.
// Entries are found by the object they hold and keep their address while
// the list lives.

#include <cstdint>
#include <deque>
#include <memory>

#include "app/geometry/Matrix4.h"
#include "export/UldComponent.h"

namespace zo {

struct TDataItemEntry {
  std::shared_ptr<IUldDataItem> Item;
  std::int32_t Value = 0;
};

struct TLeoEntry {
  std::shared_ptr<IUldLightEmittingObject> Object;
  TMatrix4 Transform = IdentityMatrix4;
  std::int32_t Value1 = 0;
  std::int32_t Value2 = 0;
};

struct TDataItemList {
  std::deque<TDataItemEntry> Entries;
};

struct TLeoList {
  std::deque<TLeoEntry> Entries;
};

// Finds the item's entry or adds one, and stores the value.
TDataItemEntry& RegisterDataItem(TDataItemList& list, const std::shared_ptr<IUldDataItem>& item,
                                 std::int32_t value);
TDataItemEntry* FindDataItemEntry(TDataItemList& list, const IUldDataItem* item);

// The same for a light-emitting object; a new entry has the identity transform.
TLeoEntry& RegisterLeo(TLeoList& list, const std::shared_ptr<IUldLightEmittingObject>& object, std::int32_t value1,
                       std::int32_t value2);
TLeoEntry* FindLeoEntry(TLeoList& list, const IUldLightEmittingObject* object);

// Drop every entry and the references they hold.
void FreeDataItemList(TDataItemList& list);
void FreeLeoList(TLeoList& list);

}  // namespace zo
