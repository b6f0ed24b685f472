#pragma once
// Running out of memory in a rule must end the evaluation with one reported
// error, never leave a pool half updated. While an evaluation runs a reserve
// block stands ready: the first allocation that fails releases it and is
// retried, so the interpreter's own bookkeeping still succeeds, and the rule
// stops at its next step (CheckStackDepth raises ELispOutOfMemory). An
// allocation larger than the reserve raises std::bad_alloc as usual; the
// evaluation entries report both alike.

#include <cstddef>
#include <new>

namespace zo {

class TLvMemoryReserve {
 public:
  // Takes the reserve, when none is held, and installs the handler of failed
  // allocations until the outermost scope ends.
  TLvMemoryReserve();
  ~TLvMemoryReserve();
  TLvMemoryReserve(const TLvMemoryReserve&) = delete;
  TLvMemoryReserve& operator=(const TLvMemoryReserve&) = delete;

  // Whether an allocation has failed since the outermost scope began.
  static bool Exhausted();
  // Within a scope, stops the rule at its next step as a failed allocation
  // does: it went past the memory a text may take (TLvMemoryBudget).
  static void Exhaust();
  // Whether the reserve stands ready; not after memory ran out, until it
  // can be taken again.
  static bool Ready();
};

}  // namespace zo
