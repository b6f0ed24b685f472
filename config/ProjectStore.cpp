/*
 * Routes record indexes to their owners: two reserved negative indexes lead to separately held
 * working instances, other indexes to slot lists that answer null for an empty or out-of-range
 * slot. The constructor fills both working instances, and FreeRunState drops them together with
 * the lists, so pointers handed out earlier dangle after it.
 */
#include "config/ProjectStore.h"

#include <new>

#include "app/modules/Texts.h"

namespace zo {
namespace {

constexpr int kNoMemoryForRecord = 3691;

template <typename T>
int NewRecord(TRecordList<T>& list) {
  // Reuses gaps first: with slots 0 and 2 filled the index is 1; with 0 to 2 filled it is 3 and
  // Alloc grows the list.
  const int index = list.FirstFreeSlot();
  try {
    if (list.Alloc(index)) return index;
  } catch (const std::bad_alloc&) {
  }
  ShowPrompt(TextById(kNoMemoryForRecord));
  return -1;
}

}  // namespace

TProjectStore::TProjectStore() {
  // A new store has neither working instance: both allocations take place.
  static_cast<void>(AllocInstance(kWorkInstance));
  // Zero is a valid slot number, so -1 marks no product; AllocInstance alone leaves 0 here.
  work_->ProductIndex = -1;
  static_cast<void>(AllocInstance(kSideWorkInstance));
}

TInstanceRecord* TProjectStore::GetInstance(int index) const {
  if (index == kWorkInstance) return work_.get();
  if (index == kSideWorkInstance) return sideWork_.get();
  return instances_.Get(index);
}

bool TProjectStore::AllocInstance(int index) {
  std::unique_ptr<TInstanceRecord>* working =
      index == kWorkInstance ? &work_ : index == kSideWorkInstance ? &sideWork_ : nullptr;
  // Unlike a working instance, a list slot already filled answers true and keeps its record.
  if (!working) return instances_.Alloc(index);
  if (*working) return false;
  *working = std::make_unique<TInstanceRecord>();
  return true;
}

bool TProjectStore::FreeInstance(int index) {
  std::unique_ptr<TInstanceRecord>* working =
      index == kWorkInstance ? &work_ : index == kSideWorkInstance ? &sideWork_ : nullptr;
  if (!working) return instances_.Free(index);
  if (!*working) return false;
  working->reset();
  return true;
}

TRoomWall* TProjectStore::GetRoomWall(const TRoomRecord* room, int index) {
  return room ? room->Walls.Get(index) : nullptr;
}

std::optional<TSurfaceWall> TRoomRecord::Wall(int index) const {
  const TRoomWall* wall = Walls.Get(index);
  return wall ? std::optional<TSurfaceWall>(*wall) : std::nullopt;
}

std::optional<std::uint8_t> TProjectStore::RoomKind(int roomIndex) const {
  const TRoomGeometry* room = GetRoomGeometry(roomIndex);
  return room ? std::optional<std::uint8_t>(room->Kind) : std::nullopt;
}

int TProjectStore::NewProductEntry() { return NewRecord(products_); }

int TProjectStore::NewLampDataEntry() { return NewRecord(lampData_); }

// CurrentProductIndex and RoomIndex keep their values, so they may then name slots that no longer
// exist.
void TProjectStore::FreeRunState() {
  instances_.Clear();
  products_.Clear();
  lampData_.Clear();
  roomGeometry_.Clear();
  rooms_.Clear();
  // A working instance that is not there has nothing to free.
  static_cast<void>(FreeInstance(kWorkInstance));
  static_cast<void>(FreeInstance(kSideWorkInstance));
}

}  // namespace zo
