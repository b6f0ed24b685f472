#pragma once
// The cells that the pools of a memory manager hold, for the mem built-in
// and the trace inspector. A cell counts with the storage of one cell object.

#include "lisp/LvCell.h"

#include <cstdint>

namespace zo {

class TLvCellMemoryManager;

inline constexpr std::int64_t kCellStorageSize = sizeof(TLvCell);

// Every pool: the temporary pools, the pools of built-ins, external
// functions, type names, user functions, commands and the reader, and every
// heap level.
std::int64_t CountAllCells(TLvCellMemoryManager& manager);

// The cells a rule's work occupies: the temporary pools, the heap levels,
// the user-function pool and the built-in pool.
std::int64_t CountWorkingCells(TLvCellMemoryManager& manager);

}  // namespace zo
