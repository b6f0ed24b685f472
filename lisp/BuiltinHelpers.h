#pragma once
// Small helpers shared by the handlers of the built-in groups: the
// arguments of a call as written, and new result cells of the temporary pool.

#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"

#include <cstdint>

namespace zo::builtin_helpers {

inline TLvCell* FirstArgument(const TLvBuiltinCall& call) { return TLvCell::Car(call.arguments); }

inline TLvCell* SecondArgument(const TLvBuiltinCall& call) {
  return TLvCell::Car(TLvCell::Cdr(call.arguments));
}

inline TLvCell* ThirdArgument(const TLvBuiltinCall& call) {
  return TLvCell::Car(TLvCell::Cdr(TLvCell::Cdr(call.arguments)));
}

// A deep copy of source (cell or none) in a new cell of the temporary pool;
// none gives a NIL cell.
inline TLvCell* CopyToTemp(TLvCellMemoryManager& cmm, const TLvCell* source) {
  TLvCell* copy = cmm.NewTempCell(TLvTag::Nil);
  CopyCell(&cmm, source, copy);
  return copy;
}

inline TLvCell* NewInt(TLvCellMemoryManager& cmm, std::int32_t value) {
  TLvCell* cell = cmm.NewTempCell(TLvTag::Int);
  cell->SetInt(value);
  return cell;
}

// An integer result: the shared cell of a small value, else a new one.
inline TLvCell* IntResult(TLvCellMemoryManager& cmm, std::int32_t value) {
  if (TLvCell* shared = TLvCell::SharedSmallInt(value)) return shared;
  return NewInt(cmm, value);
}

inline TLvCell* NewReal(TLvCellMemoryManager& cmm, double value) {
  TLvCell* cell = cmm.NewTempCell(TLvTag::Real);
  cell->SetReal(value);
  return cell;
}

// The shared T cell, or no cell for false.
inline TLvCell* Truth(bool holds) { return holds ? TLvCell::SharedTrue() : nullptr; }

}  // namespace zo::builtin_helpers
