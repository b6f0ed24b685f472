#pragma once
// The memory report of the drawing compiler: three lines of the engine log
// with the largest memory block and the total free memory.

namespace zo {

void DxfLogMemory();

}  // namespace zo
