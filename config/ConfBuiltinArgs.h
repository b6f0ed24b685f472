#pragma once
// The steps that the configuration built-ins share: arguments by position,
// evaluated and checked, new result cells in the configuration core, and
// the guard of the built-ins that answer nil to any failure.

#include <cstdint>
#include <string>
#include <string_view>

#include "lisp/LvArgumentChecks.h"
#include "lisp/LvCell.h"

namespace zo {

class TLvCellMemoryManager;

namespace conf_args {

inline constexpr TLvTypeSet kStr = TypeSet(TLvTag::Str);
inline constexpr TLvTypeSet kInt = TypeSet(TLvTag::Int);
inline constexpr TLvTypeSet kNumber = kNumberTypes;
inline constexpr TLvTypeSet kListLike = TypeSet(TLvTag::List, TLvTag::ListChain);

// The argument at a 0-based position as written; none past the end.
TLvCell* At(TLvCell* arguments, int index);

// Evaluates the argument and checks its tag (warns and raises on failure).
void Check(std::string_view name, TLvCell* arguments, int index, TLvTypeSet types);

// The argument evaluated anew and read.
TLvCell* Value(TLvCell* arguments, int index);
std::string Text(TLvCell* arguments, int index);
double Float(TLvCell* arguments, int index);
std::int32_t Integer(TLvCell* arguments, int index);

// The memory manager of the configuration core, where results are made.
TLvCellMemoryManager& Cmm();
TLvCell* NewStr(std::string_view text);
TLvCell* NewInt(std::int32_t value);
TLvCell* NewReal(double value);

// Runs body; any exception gives nil (the result none).
template <typename Body>
TLvCell* Guarded(Body body) {
  try {
    return body();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace conf_args
}  // namespace zo
