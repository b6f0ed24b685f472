#pragma once
// Compiled user functions. A function whose body computes with numbers,
// strings and lists (its parameters and local variables, constants, quoted
// data, nil and t, variables bound outside it, + - * 1+ 1-, the six
// comparisons, if, cond, and, or, not, progn, setq, while, repeat, foreach,
// calls of such functions and a set of string, number and list built-ins
// applied to their values; string constants whose value a sequence drops do
// not count) is compiled into a compact tree on its first call and then
// runs without opening a heap level, making cells only for what those
// built-ins take and give. Its value is the interpreter's own: it reads and
// assigns a variable bound outside as the interpreter would, and a function
// whose parameter, local or foreach variable a callee would see in place of
// an outer variable stays with the interpreter. Whenever a value would
// leave numbers, strings and lists, an assignment outside would change more
// than a number, an operation would fail or warn or the stack runs low, the
// call is handed back with its assignments undone: the interpreter repeats
// it from its argument values and reports whatever it reports. Host
// functions, lambda, mapcar, eval and definitions stay with the interpreter.
//
// The compiled trees name the function pool's cells, so they are dropped
// when a function they enter is defined anew; other changes of the pool (a
// lambda defines a function at each use) leave them.

#include "lisp/LvCell.h"
#include "lisp/LvCellPool.h"
#include "lisp/LvCompiledBody.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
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
  // apply it. A function known to be interpreted is answered inline: every
  // call of a recursive one asks again.
  TLvCell* TryApply(TLvCell& function, std::span<TLvCell* const> values) {
    if (&function == lastFunction_ && lastBody_ == nullptr && functionPoolStamp_ == functionPool_.Stamp())
      return nullptr;
    return TryApplySlowly(function, values);
  }

 private:
  class TCompiler;
  using TBody = compiled::TBody;

  // A function cell as compiled: the serials of the cell, its parameter
  // list and its body. An alias that setq assigns anew keeps its cell but
  // takes a copy of another body.
  struct TFunctionVersion {
    std::uint64_t cell = 0;
    std::uint64_t parameters = 0;
    std::uint64_t body = 0;
    bool operator==(const TFunctionVersion&) const = default;
  };
  static TFunctionVersion VersionOf(const TLvCell& function);

  // The compiled body of a function; none when it cannot be compiled.
  TBody* Compiled(TLvCell& function);
  // Drops the bodies of functions that are no longer defined as compiled
  // (defined anew, assigned anew or gone), and of the functions that call
  // them.
  void DropStale();
  TLvCell* TryApplySlowly(TLvCell& function, std::span<TLvCell* const> values);
  TBody* CompileCallee(TLvCell& function);
  // The id of a variable name, in any case.
  std::uint32_t NameId(std::string_view name);
  // Completes the outer names of the bodies of the running attempt with
  // their callees'; false when a callee's is a caller's parameter, which the
  // interpreter would let the callee see.
  bool CompleteOuterNames();
  // A body whose callee leaves temporaries (a string or list it answers is
  // made again for its caller) leaves them too.
  void CompleteTemporaries();

  TLvCellMemoryManager& cmm_;
  const TLvCellPool& functionPool_;
  // Keyed by function cell; a null body marks a function that cannot be
  // compiled. Checked whenever the function pool changes.
  struct TEntry {
    std::string name;
    TFunctionVersion version;
    std::unique_ptr<TBody> body;
  };
  std::unordered_map<const TLvCell*, TEntry> bodies_;
  std::uint64_t functionPoolStamp_ = 0;
  // Whether a body was compiled calling the function a lambda names, which
  // a lambda taken back sets aside.
  bool callsALambda_ = false;
  // The last function asked for and its body: a recursion asks for the same
  // one at every call, interpreted or not.
  const TLvCell* lastFunction_ = nullptr;
  TBody* lastBody_ = nullptr;
  // The functions whose compilation began in the running attempt: when it
  // fails, those that counted on it go with it.
  std::vector<const TLvCell*> attempt_;
  // The variable names the bodies refer to, by id, and where each run found them.
  std::unordered_map<std::string, std::uint32_t> nameIds_;
  std::vector<std::string> names_;
  std::vector<compiled::TOuterBinding> outerBindings_;
  std::uint64_t runs_ = 0;
};

}  // namespace zo
