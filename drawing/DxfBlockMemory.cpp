/*
 * Hands out the pending block and the records of its lists by index, turning std::bad_alloc into
 * nullptr so that the block reader can fail the section by return value. DxfFreeBlocks gives
 * everything back at once.
 */
#include "drawing/DxfBlockMemory.h"

#include <new>

#include "app/EngineLog.h"

namespace zo {
namespace {

// An index past the end grows the list to index + 1 records: index 5 in a list of 3 makes 6. An
// index inside the list answers the record already there, its contents kept.
template <typename List>
typename List::value_type* RecordAt(TDxfImport& dxf, List& list, std::int32_t index) {
  if (index < 0) return nullptr;
  try {
    const auto position = static_cast<std::size_t>(index);
    if (position >= list.size()) list.resize(position + 1);
    dxf.DxfLogBlockMemoryWhenTracing();
    return &list[position];
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

TDxfBlock* DxfNewBlock(TDxfImport& dxf) {
  try {
    return &dxf.Blocks.NewPendingBlock();
  } catch (const std::bad_alloc&) {
    DxfOutOfMemory();
    return nullptr;
  }
}

TDxfEntity* DxfNewEntity(TDxfImport& dxf, TDxfEntityList& list, std::int32_t index) {
  TDxfEntity* record = RecordAt(dxf, list, index);
  if (record) {
    record->Owner = &list;
    record->Index = index;
    // A record that was already in the list would otherwise keep its former text.
    record->Text.clear();
  }
  return record;
}

TDxfAttDef* DxfNewAttDef(TDxfImport& dxf, TDxfAttDefList& list, std::int32_t index) {
  return RecordAt(dxf, list, index);
}

const TDxfEntity* DxfEntityAt(std::int32_t index, const TDxfEntityList& list) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

void DxfFreeBlocks(TDxfImport& dxf) {
  if (dxf.DxfTraceMemory) {
    LogProc({"", "DXFIN: Deallocazione di memoria."});
    // One trace line per record and per block freed, then one for the whole.
    for (const auto& block : dxf.Blocks.Slots()) {
      // Counted before Clear, while the lists still exist; 3 entities and 2 attribute definitions
      // give 6 lines.
      const std::size_t records = block->Entities.size() + block->AttDefs.size() + 1;
      for (std::size_t i = 0; i < records; ++i) dxf.DxfLogBlockMemory();
    }
    dxf.DxfLogBlockMemory();
  }
  dxf.Blocks.Clear();
}

}  // namespace zo
