#include "tests/lisp/fuzz/LispFuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "tests/fuzz/FuzzFolder.h"

namespace zo::fuzz {
namespace {

// Whether a value holds a cell its pool has let go of, or one of the
// temporary pool, which the next text empties.
bool HoldsCellLetGo(const TLvCell* value) {
  // Walks at most this many cells: a value the rules doubled over and over is
  // checked in part.
  constexpr std::size_t kMostVisited = 100000;
  std::vector<const TLvCell*> work{value};
  for (std::size_t visited = 0; !work.empty() && visited < kMostVisited; ++visited) {
    const TLvCell* cell = work.back();
    work.pop_back();
    if (cell == nullptr || cell->IsShared()) continue;
    if (cell->IsReleased() || cell->PoolId() >= kFirstTempPoolId) return true;
    work.push_back(TLvCell::Car(cell));
    work.push_back(TLvCell::Cdr(cell));
  }
  return false;
}

// A variable left holding such a cell is read after its storage is freed,
// at some later text: stopped here, the text that caused it is the one that
// fails, not a later one that only reads the variable.
void CheckVariables(TLvLispCore& core) {
  TLvCellMemoryManager& memory = core.CMM();
  for (int level = 0; level < memory.HeapLevelCount(); ++level) {
    const TLvCellPool& pool = memory.HeapLevel(level);
    for (int slot = 0; slot < pool.Count(); ++slot) {
      const TLvCell* cell = pool.CellAt(slot);
      if (cell == nullptr || !cell->IsType(TLvTag::Sym) || !HoldsCellLetGo(cell->Value())) continue;
      std::fprintf(stderr, "the variable %s holds a cell already let go of\n", cell->Name().c_str());
      std::abort();
    }
  }
}

}  // namespace

void EvaluateRuleBytes(const std::uint8_t* data, std::size_t size) {
  // Files that rules open, write and load by relative names stay in it.
  static TFuzzFolder folder("zo-lisp-fuzz", true);
  static TLvLispCore core;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The second evaluation goes through the caches of texts and forms read before.
  for (int pass = 0; pass < 2; ++pass) {
    const TLvCell* result = core.EvalText(text, false);
    const std::string printed = TLvCell::PrintString(result);
    if (printed.empty()) std::abort();  // every value prints as something
    CheckVariables(core);
  }
}

}  // namespace zo::fuzz
