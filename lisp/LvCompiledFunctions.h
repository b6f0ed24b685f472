#pragma once
// Compiled user functions. A function whose body computes with numbers
// alone (its parameters, integer and real constants, nil and t, + - * 1+ 1-,
// the six comparisons, if, cond, and, or, not, progn and calls of such
// functions; string constants whose value a sequence drops do not count) is
// compiled into a compact tree on its first call and then runs without
// making a cell or opening a heap level. Nothing such a body does can be seen
// by other code, so its value is the interpreter's own. Whenever a value
// would leave the numbers, an operation would fail or the stack runs low,
// the call is handed back: the interpreter repeats it from its argument
// values and reports whatever it reports.
//
// The compiled trees name the function pool's cells, so they are dropped
// whenever that pool changes.

#include "lisp/LvCell.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace zo {

class TLvCellMemoryManager;

class TLvCompiledFunctions {
 public:
  explicit TLvCompiledFunctions(TLvCellMemoryManager& cmm);
  ~TLvCompiledFunctions();
  TLvCompiledFunctions(const TLvCompiledFunctions&) = delete;
  TLvCompiledFunctions& operator=(const TLvCompiledFunctions&) = delete;

  // The value of the user function applied to the argument values (one per
  // parameter), as a new cell of the temporary pool; none when the function
  // or its arguments are not for compiled code and the interpreter must
  // apply it.
  TLvCell* TryApply(TLvCell& function, std::span<TLvCell* const> values);

  struct TBody;

 private:
  class TCompiler;

  // The compiled body of a function; none when it cannot be compiled.
  TBody* Compiled(TLvCell& function);
  TBody* CompileCallee(TLvCell& function);

  TLvCellMemoryManager& cmm_;
  // Keyed by function cell; a null body marks a function that cannot be compiled.
  std::unordered_map<const TLvCell*, std::unique_ptr<TBody>> bodies_;
  std::uint64_t functionPoolStamp_ = 0;
  // The last function asked for and its body: a recursion asks for the same
  // one at every call, interpreted or not.
  const TLvCell* lastFunction_ = nullptr;
  TBody* lastBody_ = nullptr;
  // The functions whose compilation began in the running attempt: when it
  // fails, those that counted on it go with it.
  std::vector<const TLvCell*> attempt_;
};

}  // namespace zo
