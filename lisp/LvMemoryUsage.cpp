/*
 * Counts cells by testing the slots of each pool one by one, so a call costs time in proportion to
 * the slots, and no count is kept between calls. Both public counts start from the temporary pools
 * and the heap levels, then add the fixed pools they cover.
 */
#include "lisp/LvMemoryUsage.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvCellPool.h"

namespace zo {
namespace {

std::int64_t OccupiedSlots(const TLvCellPool& pool) {
  std::int64_t count = 0;
  for (int slot = 0; slot < pool.Count(); ++slot)
    if (pool.CellAt(slot) != nullptr) ++count;
  return count;
}

std::int64_t TemporaryAndHeapCells(TLvCellMemoryManager& manager) {
  std::int64_t count = 0;
  // A temporary pool that PoolById gives as null adds nothing.
  for (int i = 0; i < manager.TempPoolCount(); ++i)
    if (const TLvCellPool* pool = manager.PoolById(kFirstTempPoolId + i)) count += OccupiedSlots(*pool);
  for (int level = 0; level < manager.HeapLevelCount(); ++level) count += OccupiedSlots(manager.HeapLevel(level));
  return count;
}

}  // namespace

std::int64_t CountAllCells(TLvCellMemoryManager& manager) {
  std::int64_t count = TemporaryAndHeapCells(manager);
  for (const TLvCellPool* pool : {&manager.BuiltinPool(), &manager.ExternalPool(), &manager.TypePool(),
                                  &manager.FunctionPool(), &manager.CommandPool(), &manager.ReaderPool()})
    count += OccupiedSlots(*pool);
  return count;
}

std::int64_t CountWorkingCells(TLvCellMemoryManager& manager) {
  return TemporaryAndHeapCells(manager) + OccupiedSlots(manager.FunctionPool()) +
         OccupiedSlots(manager.BuiltinPool());
}

}  // namespace zo
