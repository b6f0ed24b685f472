#pragma once
// TLvCellMemoryManager: owns every cell of one interpreter core. It keeps six
// fixed pools (built-ins, external functions, type names, user functions,
// external commands, reader), a stack of heap levels holding the variable
// bindings (level 0 the globals, one level per running user function) and
// the temporary pool for intermediate results; it makes cells in the right
// pool, finds symbols by name, collects garbage and caches parsed forms.
//
// Release policy: cells that a pool frees (collection, a cleared pool, a
// redefinition, a heap level closed by an error) are unlinked at once, but
// their storage is released only when the next evaluation entry starts or an
// operation ends while no evaluation runs, so neither a running evaluation
// nor the result it returned ever holds a released cell. The level of a user
// function that returns normally is released at once: its result has been
// copied out.
//
// Host use: FindSymbol(name, TypeSet(TLvTag::Sym)) and TLvCell::Value() to
// read a variable; FindOrCreateGlobal(name, TLvTag::Sym, true) and
// TLvCell::SetValue to set one; NewTempCell for the results of host
// functions; ClearExternalFunctions before registering host functions anew.

#include "lisp/LvCell.h"
#include "lisp/LvCellArena.h"
#include "lisp/LvCellPool.h"
#include "lisp/LvLevelsOfName.h"
#include "lisp/LvMemoryBudget.h"
#include "lisp/LvMemoryReserve.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zo {

class TLvLispCore;

class TLvCellMemoryManager {
 public:
  // A form text read before: its chain of reader cells and the text after it.
  struct TLvCachedForm {
    TLvCell* chain;
    std::string remaining;
  };

  // While a hold exists, cells freed by the pools keep their storage. When
  // the last hold ends, they are released, unless it was an evaluation's:
  // cells freed during an evaluation may still be in its result, so they are
  // released when the next evaluation starts or the next hold ends (rule R7
  // of MEMORY.md).
  class THold {
   public:
    enum TKind { kOperation, kEvaluation };
    explicit THold(TLvCellMemoryManager& manager, TKind kind = kOperation);
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

   private:
    TLvCellMemoryManager& manager_;
    TKind kind_;
  };

  // The temporaries made during one step whose results nothing keeps: a
  // pass of a loop, or the body of a user function once its value is copied
  // out. Reclaim destroys those made since the scope began, so a loop or a
  // recursion reuses the same storage instead of keeping every temporary
  // until the text ends. Only during an evaluation, when nothing else frees
  // temporaries (rules R5 and R8 of MEMORY.md).
  class TTempScope {
   public:
    explicit TTempScope(TLvCellMemoryManager& manager)
        : manager_(manager),
          pool_(manager.TempPool()),
          count_(pool_.Count()),
          clears_(pool_.Clears()),
          arenaMark_(manager.scratchArena_.Mark()),
          firstKeptResult_(manager.keptResults_.size()) {}
    void Reclaim() {
      manager_.ForgetKeptResultsFrom(firstKeptResult_);
      if (!manager_.Held() || &pool_ != &manager_.TempPool()) return;
      // Cleared since the scope began (gc), the pool holds only cells made since.
      if (pool_.Clears() != clears_) {
        count_ = 0;
        clears_ = pool_.Clears();
        // The cells it took out may all be gone by now: their storage is
        // handed out again, or a loop that collects at each pass kept
        // taking fresh storage.
        if (pool_.Count() == 0) manager_.scratchArena_.RewindTo(arenaMark_);
      }
      // Nothing made since: most calls of a recursion's leaves.
      if (pool_.Count() <= count_) return;
      pool_.DestroyFrom(count_);
      manager_.scratchArena_.RewindTo(arenaMark_);
    }
    // Whether every cell of the temporary pool was made since the scope
    // began, so that Reclaim destroys them all.
    bool HoldsWholeTempPool() const {
      return &pool_ == &manager_.TempPool() && pool_.Clears() == clears_ && count_ == 0;
    }
    // Whether a cell is left by Reclaim: not a temporary, or one made
    // before the scope began.
    bool Outlives(const TLvCell& cell) const {
      if (cell.PoolId() != pool_.Id()) return cell.PoolId() < kFirstTempPoolId;
      return pool_.Clears() == clears_ && cell.Slot() < count_;
    }
    // Whether a list that a call hands back may stay where it was made, in
    // place of Reclaim and a copy: every cell of it is a temporary made since
    // the scope began, and they are at least half of those. A recursion that
    // builds its answer on its callees' answers then costs what it makes,
    // not a copy at each level; a copy it still makes is paid for by the
    // garbage that goes with it (rule R8 of MEMORY.md).
    [[nodiscard]] bool KeepResult(const TLvCell& value);

   private:
    TLvCellMemoryManager& manager_;
    TLvCellPool& pool_;
    int count_;
    std::uint64_t clears_;
    TLvScratchArena::TMark arenaMark_;
    std::size_t firstKeptResult_;
  };

  // The passes of a loop: each pass begins by destroying the temporaries of
  // the pass before, the values that assignments let go of and the cells
  // the pools unlinked (a function defined anew, for one), when they were
  // made since the loop began: only the forms around the loop still run, and
  // they took what they hold before it. Older cells wait as before (rule R5
  // of MEMORY.md).
  class TLoopPasses {
   public:
    explicit TLoopPasses(TLvCellMemoryManager& manager)
        : manager_(manager),
          temporaries_(manager),
          firstDropped_(manager.droppedValues_.size()),
          droppedValuesForgotten_(manager.droppedValuesForgotten_),
          firstRetired_(manager.released_.size()),
          firstRetiredSlots_(manager.releasedSlots_.size()),
          firstSerial_(manager.NextSerial()),
          outerLoopsBegan_(manager.loopsBegan_),
          outerPass_(manager.innermostPass_) {
      manager.loopsBegan_ = std::min(outerLoopsBegan_, firstSerial_);
      manager.innermostPass_ = &temporaries_;
    }
    ~TLoopPasses() {
      manager_.loopsBegan_ = outerLoopsBegan_;
      manager_.innermostPass_ = outerPass_;
    }
    TLoopPasses(const TLoopPasses&) = delete;
    TLoopPasses& operator=(const TLoopPasses&) = delete;
    void Reclaim() {
      // The temporaries a collection took out of the pool go first, so that
      // the pool's storage can be rewound. A list that has grown by nothing
      // since the loop began, as most do at most passes, is not walked.
      if (manager_.releasedSlots_.size() > firstRetiredSlots_) {
        manager_.DestroyRetiredTemporaries(firstRetiredSlots_, firstSerial_);
        // What is left there is never this loop's to destroy (older cells,
        // the reader's): walked again at every pass, a loop after a defun
        // cost the reader pool's size a pass.
        firstRetiredSlots_ = manager_.releasedSlots_.size();
      }
      temporaries_.Reclaim();
      // Emptied since (a collection in a pass), the list holds only values
      // let go of since: all of them are looked at, or the first ones would
      // wait for the end of the evaluation.
      if (manager_.droppedValuesForgotten_ != droppedValuesForgotten_) {
        droppedValuesForgotten_ = manager_.droppedValuesForgotten_;
        firstDropped_ = 0;
      }
      if (manager_.droppedValues_.size() > firstDropped_) {
        manager_.DestroyDroppedValues(firstDropped_, firstSerial_);
        // Those left are older values, never this loop's to destroy: walked
        // at every pass, the value a loop's first assignment let go of cost
        // every pass after.
        firstDropped_ = manager_.droppedValues_.size();
      }
      if (manager_.released_.size() > firstRetired_) {
        manager_.DestroyRetired(firstRetired_, firstSerial_);
        // The same: older cells a collection unlinked, walked at every pass,
        // cost a loop after a redefinition of many globals their number a pass.
        firstRetired_ = manager_.released_.size();
      }
    }

   private:
    TLvCellMemoryManager& manager_;
    TTempScope temporaries_;
    std::size_t firstDropped_;
    std::uint64_t droppedValuesForgotten_;
    std::size_t firstRetired_;
    std::size_t firstRetiredSlots_;
    std::uint64_t firstSerial_;
    std::uint64_t outerLoopsBegan_;
    const TTempScope* outerPass_;
  };

  // The call of a user function: the cells the pools unlinked during it that
  // were made during it, the functions a lambda of the call defined and
  // defined anew for one, are destroyed when it returns normally. Nothing
  // outside the call can hold them: its caller took what it holds before the
  // call, and takes a copy of its value.
  class TCallPass {
   public:
    explicit TCallPass(TLvCellMemoryManager& manager)
        : manager_(manager),
          firstRetired_(manager.released_.size()),
          firstDropped_(manager.droppedValues_.size()),
          firstSerial_(manager.NextSerial()) {}
    // Once the call's value, result (none when made anew), has been copied
    // out. The cells kept are walked again by every call around this one:
    // many of them, older cells a collection unlinked for one, wait for the
    // end of the evaluation instead.
    void Returned(const TLvCell* result) {
      constexpr std::size_t kMostWalked = 1024;
      const std::size_t retired = manager_.released_.size() - std::min(firstRetired_, manager_.released_.size());
      if (retired > 0 && retired <= kMostWalked) manager_.DestroyRetired(firstRetired_, firstSerial_);
      if (manager_.droppedValues_.size() > firstDropped_)
        manager_.DestroyDroppedAtoms(firstDropped_, firstSerial_, result);
    }

   private:
    TLvCellMemoryManager& manager_;
    std::size_t firstRetired_;
    std::size_t firstDropped_;
    std::uint64_t firstSerial_;
  };

  // The cells a walk over a value's lists has yet to visit: the manager's
  // stack, borrowed for the walk, so that marking or freeing a value, which
  // every assignment of a list does, allocates nothing once the stack has
  // grown. A walk inside a walk borrows an empty one of its own.
  class TWalkStack {
   public:
    explicit TWalkStack(TLvCellMemoryManager& manager)
        : manager_(manager), cells_(std::move(manager.walkStack_)) {}
    ~TWalkStack() {
      cells_.clear();
      manager_.walkStack_ = std::move(cells_);
    }
    TWalkStack(const TWalkStack&) = delete;
    TWalkStack& operator=(const TWalkStack&) = delete;

    // The stack, holding the first cell to visit.
    std::vector<TLvCell*>& Cells(TLvCell* first) {
      cells_.assign(1, first);
      return cells_;
    }

   private:
    TLvCellMemoryManager& manager_;
    std::vector<TLvCell*> cells_;
  };

  // The cells a walk that destroys a value lets go of, destroyed when the
  // walk ends: a value whose lists share a part reaches it twice, and reads
  // it again the second time (its emptied slot then tells it is gone).
  // Borrowed from the manager as TWalkStack borrows its stack (rule R6 of
  // MEMORY.md).
  class TDoomedCells {
   public:
    explicit TDoomedCells(TLvCellMemoryManager& manager)
        : manager_(manager), cells_(std::move(manager.doomedCells_)) {}
    ~TDoomedCells() {
      for (TLvCell* cell : cells_) manager_.DestroyCell(cell);
      cells_.clear();
      manager_.doomedCells_ = std::move(cells_);
    }
    TDoomedCells(const TDoomedCells&) = delete;
    TDoomedCells& operator=(const TDoomedCells&) = delete;

    void Add(TLvCell* cell) { cells_.push_back(cell); }
    // The list, for several walks that destroy together.
    std::vector<TLvCell*>* Cells() { return &cells_; }

   private:
    TLvCellMemoryManager& manager_;
    std::vector<TLvCell*> cells_;
  };

  explicit TLvCellMemoryManager(TLvLispCore& core);
  virtual ~TLvCellMemoryManager();
  TLvCellMemoryManager(const TLvCellMemoryManager&) = delete;
  TLvCellMemoryManager& operator=(const TLvCellMemoryManager&) = delete;

  // Clears every heap level from the top down and every temporary pool, and
  // disposes of the tokenizer cache. The system itself never calls it.
  virtual void Reset();

  TLvLispCore& Core() const { return core_; }

  int HeapLevelCount() const { return static_cast<int>(openLevels_); }
  int TempPoolCount() const { return static_cast<int>(tempPools_.size()); }
  TLvCellPool& BuiltinPool() { return builtinPool_; }
  TLvCellPool& ExternalPool() { return externalPool_; }
  TLvCellPool& TypePool() { return typePool_; }
  TLvCellPool& FunctionPool() { return functionPool_; }
  TLvCellPool& CommandPool() { return commandPool_; }
  TLvCellPool& ReaderPool() { return readerPool_; }
  TLvCellPool& TempPool() { return *tempPools_.back(); }
  TLvCellPool& HeapLevel(int level);
  TLvCellPool& TopLevel() { return *levels_[openLevels_ - 1]; }
  // The pool with that id; none for an unknown id.
  TLvCellPool* PoolById(int id);

  // Renewed by every change to the built-ins, host functions, type names,
  // user functions and commands: the pools share one counter of stamps.
  std::uint64_t DefinitionsStamp() const {
    return std::max({builtinPool_.Stamp(), externalPool_.Stamp(), typePool_.Stamp(), functionPool_.Stamp(),
                     commandPool_.Stamp()});
  }
  // The function that a quoted lambda of a user function's body, mapped by
  // mapcar, defined last, with the definitions' stamp after it did.
  struct TQuotedLambda {
    const TLvCell* form = nullptr;
    std::uint64_t formSerial = 0;
    std::uint64_t definitionsStamp = 0;
    TLvCell* function = nullptr;
  };
  TQuotedLambda& LastQuotedLambda() { return lastQuotedLambda_; }
  // The name every lambda defines its function by.
  static constexpr std::string_view kLambdaFunctionName = "LAMBDAREF";
  // The function the quoted lambda written at site defined before another
  // lambda took the name LAMBDAREF, named LAMBDAREF again as defining it anew
  // would name it; none when the lambda must be defined anew. The function a
  // quoted lambda named last is set aside, unnamed, for its lambda's next
  // use, so rules that map lambdas in turn copy and compile none at each use.
  TLvCell* TakeBackQuotedLambda(const TLvCell& site);
  // Whether the cell (compared, not read) is a function set aside: no name
  // denotes it, but it stands as it was defined.
  bool IsSetAside(const TLvCell* cell) const {
    return std::ranges::any_of(setAsideLambdas_, [cell](const TSetAsideLambda& e) { return e.function == cell; });
  }
  // Sets aside the function a quoted lambda named LAMBDAREF last, before a
  // lambda takes the name; false when the name no longer denotes it alone
  // (rule R9 of MEMORY.md).
  [[nodiscard]] bool SetAsideQuotedLambda();
  // Whether every change of the user functions since the function pool had
  // that stamp named a set-aside lambda's function LAMBDAREF again (which set
  // aside the one it named), so that only what was found by that name differs.
  bool OnlyLambdasTakenBackSince(std::uint64_t functionPoolStamp) const {
    return functionPool_.Stamp() == lambdasTakenBack_.to && functionPoolStamp >= lambdasTakenBack_.from;
  }

  // The function a quoted lambda mapped by mapcar has just defined, which
  // nothing but the mapping has been handed: when a later definition of the
  // name replaces it while no call of it runs, it goes at once instead of at
  // the end of the evaluation, so that a recursion mapping lambdas in turn
  // does not keep one replaced function per call. Handing the function to
  // anything else (a definition that finds it the same, the list of all
  // symbols, an alias) forgets it.
  void NoteMappedLambda(const TLvCell& function) { mappedLambda_ = {&function, function.Serial(), 0}; }
  void ForgetMappedLambda() { mappedLambda_ = {}; }
  // The serial of the first cell made in the outermost loop running, or the
  // largest serial when none runs: a loop's passes destroy only cells made
  // from it on.
  std::uint64_t LoopsBegan() const { return loopsBegan_; }
  // The serial number the next cell made will have.
  static std::uint64_t NextSerial() { return TLvCell::lastSerial_ + 1; }

  // A call of a user function while it runs: the mapped lambda of
  // NoteMappedLambda counts its calls, since it may not go during one.
  class TApplication {
   public:
    TApplication(TLvCellMemoryManager& manager, const TLvCell& function)
        : manager_(manager), counted_(manager.IsMappedLambda(function) ? function.Serial() : 0) {
      if (counted_ != 0) ++manager_.mappedLambda_.runs;
    }
    ~TApplication() {
      if (counted_ != 0 && manager_.mappedLambda_.serial == counted_) --manager_.mappedLambda_.runs;
    }
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

   private:
    TLvCellMemoryManager& manager_;
    std::uint64_t counted_;  // the serial of the mapped lambda counted, or 0
  };

  void PushHeap();
  // PushHeap for the call of a user function: the level keeps the variables
  // the last call at its depth left (TLvCellPool::RebindKept). Inline, as
  // every interpreted call opens one.
  TLvCellPool& PushCallLevel() {
    if (openLevels_ == levels_.size()) [[unlikely]]
      levels_.push_back(std::make_unique<TLvCellPool>(*this, HeapLevelCount()));
    else
      levels_[openLevels_]->Recycle(HeapLevelCount());
    TLvCellPool& level = *levels_[openLevels_++];
    level.firstDroppedValue_ = droppedValues_.size();
    return level;
  }
  // Closes the top heap level; with only level 0 open it warns and raises
  // ELispError "Errore PopHeap su CMM.". Its cells are released with the
  // others that pools free.
  void PopHeap();
  // The same for a level that is done with: its results have been copied out
  // (a user function returning normally), so its cells are released at once,
  // or kept for the next call (TLvCellPool::CloseAfterCall); parameters is
  // the parameter list a call bound the level from.
  void PopHeapAfterCopy(const TLvCell* parameters = nullptr) {
    if (openLevels_ < 2) [[unlikely]]
      RaisePopHeapError();
    recordedLevels_ = std::min(recordedLevels_, --openLevels_);
    TLvCellPool& level = *levels_[openLevels_];
    if (level.firstDroppedValue_ < droppedValues_.size()) ForgetDroppedValues(level);
    level.CloseAfterCall(parameters);
  }
  void PushTempPool();

  // NewCell: functions, built-ins, externals, commands and type names in
  // their pools, every other tag in the top heap level.
  TLvCell* NewCell(TLvTag tag);
  TLvCell* NewGlobalCell(TLvTag tag);  // a SYM in level 0, else as NewCell
  TLvCell* NewTempCell(TLvTag tag) { return tempPools_.back()->NewCell(tag); }
  TLvCell* NewReaderCell(TLvTag tag);
  TLvCell* NewFunctionCell(TLvTag tag);
  // In the pool with that id. kNoPool gives a free-standing cell that the
  // caller owns and deletes.
  TLvCell* NewCellInPool(int poolId, TLvTag tag);

  // The lookup of the evaluator, the reader and the host (any case):
  // built-ins, externals, type names, user functions and commands as the
  // flags select them, then the heap levels from the top down; a name that
  // begins or ends with "$" means the global of level 0.
  TLvCell* FindSymbol(std::string_view name, TLvTypeSet flags);
  // FindSymbol(name, {SYM}), the lookup of a variable by the evaluator and
  // by assignments. A name bound in the running function's level, the usual
  // case, is answered inline, and one bound further out (a global, a
  // caller's variable) skips what FindSymbol tries first; names FindSymbol
  // treats apart (NIL, T, numbers, signs, "$") go to it.
  [[gnu::always_inline]] TLvCell* FindVariable(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!name.empty() && letter(name.front()) && name.back() != '$' && !(name.size() == 1 && (name[0] | 0x20) == 't') &&
        !(name.size() == 3 && SameName(name, "NIL"))) {
      const TLvCellPool& top = *levels_[openLevels_ - 1];
      TLvCell* found = top.ListsVariables() ? top.FindListed(name, TagBit(TLvTag::Sym))
                                            : top.FindIndexed(name, TLvNameIndex::Hash(name), TagBit(TLvTag::Sym));
      return found != nullptr ? found : FindPastTopLevel(name, TLvNameIndex::Hash(name), TagBit(TLvTag::Sym));
    }
    return FindSymbol(name, TagBit(TLvTag::Sym));
  }
  // The user function that the head of a form names: FindSymbol(name,
  // {user function}). A function reference remembers the answer until the
  // function pool changes, since calls look their function up at every call.
  TLvCell* FindFunction(TLvCell& head);
  // The top heap level, then the fixed pools; no special names.
  TLvCell* FindSymbolFlat(std::string_view name, TLvTypeSet flags);
  // The innermost binding, or a new global named as given.
  TLvCell* FindOrCreateGlobal(std::string_view name, TLvTag tag, bool create);
  // The binding of the top level, or a new one there.
  TLvCell* FindOrCreateLocal(std::string_view name, TLvTag tag, bool create);
  // A LIST of the temporary pool whose elements are the cells of the fixed
  // pools and heap levels themselves.
  TLvCell* AllSymbols();

  // Frees a cell through the pool its id names and clears the reference. A
  // free-standing cell is deleted: pass only cells the caller owns (from
  // NewCellInPool(kNoPool), or released from TLvCell::Create).
  void FreeCellAnywhere(TLvCell*& cell);
  // Marks a cell of a heap level or temporary pool; -1 is garbage.
  void MarkCell(TLvCell* cell, int mark);
  // Frees the garbage and the unnamed leftovers of every heap level, compacts
  // them and empties the temporary pool; nothing during a debugger pause.
  // A large level is looked at where it changed since the last collection
  // (TLvCellPool::CollectGarbage), so that a rule collecting in a loop next
  // to many globals pays for what it made, not for the globals.
  void Collect();
  // Empties the reader pool and the tokenizer cache.
  void ResetReaderPool();
  // Frees every host function (before registering them anew).
  void ClearExternalFunctions();

  TLvCell* RegisterBuiltin(const TLvBuiltin& builtin, TLvLispCore& core);
  TLvCell* RegisterExternal(std::string_view name, std::string_view help, TLvExternalFunction function);
  // value becomes the constant's value itself; it must live in a heap level.
  TLvCell* DefineConstant(std::string_view name, std::string_view help, TLvCell* value);
  TLvCell* RegisterTypeName(std::string_view name, std::string_view help, TLvTag tag);
  // Defines or redefines a user function from a parameter list and a body
  // chain (each cell or none).
  TLvCell* DefineFunction(std::string_view name, std::string_view help, TLvCell* parameters, TLvCell* body);

  // Records that heap level (open) holds a cell named by the name hash
  // (TLvNameIndex::Hash), a variable (TLvCell::IsVariable) or not.
  void NoteLevelName(int level, std::uint32_t hash, bool variable);
  // Whether the names of a heap level are recorded as they are given; those
  // of the levels above are recorded only when a lookup first looks past the
  // top level, so that a call whose lookups all end in its own level records
  // none.
  bool LevelNamesRecorded(int level) const { return static_cast<std::size_t>(level) < recordedLevels_; }
  // The distinct name hashes ever recorded, which the record keeps for good.
  std::size_t RecordedNameCount() const { return levelsOfName_.Size(); }

  // Records that a chain of the reader pool points at cell (a cell of
  // another pool), so that releasing the cell drops the cached forms too.
  void NoteReaderLink(TLvCell& cell);

  // The form texts that ReadFormText cuts a whole text into, remembered for
  // a text read before without error (cutting is a pure function of the
  // text); emptied with the tokenizer cache. Long texts are not remembered.
  using TLvFormTexts = std::vector<std::string>;
  std::shared_ptr<const TLvFormTexts> FindFormTexts(std::string_view text) const;
  void StoreFormTexts(std::string_view text, TLvFormTexts forms);

  bool CacheEnabled() const { return cacheEnabled_; }
  void SetCacheEnabled(bool enabled) { cacheEnabled_ = enabled; }
  const TLvCachedForm* FindCachedForm(const std::string& formText);
  void StoreCachedForm(const std::string& formText, TLvCell* chain, std::string remaining);
  int CachedFormCount() const { return static_cast<int>(tokenizerCache_.size()); }

  // The storage the cells take: the live ones, and the temporaries let go
  // of whose blocks the scratch arena has not yet taken back.
  std::size_t CellBytes() const { return (arena_.LiveBlocks() + scratchArena_.BlocksTaken()) * sizeof(TLvCell); }
  // Past the memory budget of the running text, the rule stops at its next
  // step as when memory runs out (TLvMemoryBudget).
  void CheckMemoryBudget() const { TLvMemoryBudget::CheckCells(*this, CellBytes()); }

  // Cells unlinked by the pools whose storage awaits release.
  int PendingReleaseCount() const { return static_cast<int>(released_.size() + releasedInSlots_); }
  bool Held() const { return holds_ > 0; }
  // Releases the storage of unlinked cells unless a hold exists.
  void ReleaseRetired();
  // Gives the storage of cells no longer in use back to the heap, as far as
  // the memory it needs allows; for after memory has run out, when no
  // evaluation runs.
  void TrimStorage();

  // Collection is suspended for the whole process during a debugger pause.
  static bool CollectionSuspended();
  static void SetCollectionSuspended(bool suspended);

 private:
  friend class TLvCellPool;
  friend class TLvCell;

  // The rest of a lookup of variables that the top level did not answer:
  // the levels below that hold the name, from the top down.
  TLvCell* FindPastTopLevel(std::string_view name, std::uint32_t hash, TLvTypeSet flags);
  // The external, type, function and command pools, as FindSymbol visits them.
  TLvCell* FindInOtherFixedPools(std::string_view name, std::uint32_t hash, TLvTypeSet flags);
  void DestroyCell(TLvCell* cell) {
    if (cell->Has(TLvCell::kTempFunction)) [[unlikely]]
      ForgetTempFunction(*cell);
    const bool temporary = cell->PoolId() >= kFirstTempPoolId;
    cell->~TLvCell();
    if (temporary) {
      scratchArena_.Free(cell);
    } else {
      arena_.Free(cell);
    }
  }
  // Destroys the variables that closed levels keep for the next call.
  void DropKeptLevels();
  [[noreturn]] static void RaisePopHeapError();
  // Records the names of the cells of the open levels not yet recorded.
  void RecordLevelNames();
  // Whether the levels not recorded, a few small ones above a recorded
  // level, have no cell of the name; false for any others.
  bool UnrecordedLevelsLackName(std::string_view name) const;
  // A heap level is emptied: its names are no longer where lookups look.
  void ForgetLevelNames(TLvCellPool& level);
  void ForgetTempFunction(TLvCell& cell);
  // A temporary pool is emptied: its user functions are no longer listed.
  void ForgetTempFunctions(int poolId);
  // Lists a value of a heap level that an assignment let go of (TLvCell::SetValue).
  void NoteDroppedValue(TLvCell& value);
  // Destroys the values listed from `first` on that were made from the
  // serial on and are still let go of; keeps the older ones listed.
  void DestroyDroppedValues(std::size_t first, std::uint64_t firstSerial);
  // Destroys the numbers and strings listed from `first` on that were made
  // from the serial on, but spared: those a returning call made and let go
  // of, which only forms within it could read (no list shares such a cell).
  // Left to wait, a recursion that assigns a global at each call kept a
  // value a call until the evaluation ended.
  void DestroyDroppedAtoms(std::size_t first, std::uint64_t firstSerial, const TLvCell* spared);
  // Destroys the cells retired from `first` on that were made from the
  // serial on, but for cells of the temporary pools, whose storage the loop's
  // temporaries rewind, and cells the reader linked.
  void DestroyRetired(std::size_t first, std::uint64_t firstSerial);
  // Destroys the cells of the temporary pools in the slot lists retired from
  // `first` on that were made from the serial on; the lists keep the others.
  void DestroyRetiredTemporaries(std::size_t first, std::uint64_t firstSerial);
  // A heap level closes: its values are no longer listed.
  void ForgetDroppedValues(const TLvCellPool& level);
  // Empties the list of values let go of (a collection has freed them, or no
  // evaluation holds them any more).
  void ForgetAllDroppedValues();
  // Takes over a cell that its pool has unlinked.
  void Retire(TLvCell* cell);
  // Takes over the first `count` slots of a pool being emptied as one list,
  // which it answers, for the pool to mark its cells released (an empty list
  // for slots without cells, which stay the pool's): emptying a pool
  // allocates nothing per cell, so it succeeds when memory has run out.
  const TLvSlotList& RetireSlots(TLvSlotList& slots, std::size_t count);
  void ApplyPendingReaderReset();
  // The user function of the name when defining it so would make it again.
  TLvCell* SameDefinition(std::string_view key, std::string_view help, const TLvCell* parameters,
                          const TLvCell* body);
  // The cells a definition was last found to copy, each with its serial, and
  // the definitions' stamp then: a defun or lambda evaluated again from the
  // same text hands over the same cells, which then need no comparison while
  // no definition has changed.
  struct TCopiedDefinition {
    std::uint64_t poolStamp = 0;
    const TLvCell* function = nullptr;
    std::uint64_t functionSerial = 0;
    const TLvCell* parameters = nullptr;
    std::uint64_t parametersSerial = 0;
    const TLvCell* body = nullptr;
    std::uint64_t bodySerial = 0;
    bool operator==(const TCopiedDefinition&) const = default;
  };
  TCopiedDefinition lastSameDefinition_;
  // The function a variable's value was last found to copy (TLvCell::
  // BindComparedWith), each cell and its parameter list and body with their
  // serials, and the definitions' stamp then: a lambda assigned again at each
  // pass of a loop is compared once while none of them is replaced. No step
  // writes into a function's lists in place; a definition or an alias makes
  // new ones.
  struct TFunctionCopy {
    std::uint64_t definitionsStamp = 0;
    const TLvCell* copy = nullptr;
    std::uint64_t copySerial = 0;
    const TLvCell* source = nullptr;
    std::uint64_t sourceSerial = 0;
    std::array<std::uint64_t, 4> partSerials{};
    bool operator==(const TFunctionCopy&) const = default;
  };
  TFunctionCopy lastFunctionCopy_;
  TFunctionCopy FunctionCopy(const TLvCell& copy, const TLvCell& source) const;

  // Declared before the pools: a pool being destroyed still hands its cells
  // to the release list.
  TLvLispCore& core_;
  TLvCellArena arena_;            // cells of the fixed pools and heap levels
  TLvScratchArena scratchArena_;  // cells of the temporary pools
  // The lists that calls handed back where they were made (TTempScope::
  // KeepResult), innermost last, with the cells each counted: a caller that
  // hands back a list built on one counts it without walking it again. A
  // hint only: an entry counts while its cell is the same temporary.
  struct TKeptResult {
    const TLvCell* cell;
    std::uint64_t serial;
    long cells;
  };
  std::vector<TKeptResult> keptResults_;
  void ForgetKeptResultsFrom(std::size_t first) {
    if (keptResults_.size() > first) keptResults_.resize(first);
  }
  // The cells of value that are temporaries from slot `first` on, an entry
  // of keptResults_ from `firstKept` on counted as it says; -1 when a cell
  // is of another pool or older, or when they come to more than `most`.
  long CountTemporariesFrom(const TLvCell& value, int first, std::size_t firstKept, long most) const;
  long KeptResultCells(const TLvCell& cell, std::size_t firstKept) const;
  std::vector<TLvCell*> released_;
  std::vector<TLvSlotList> releasedSlots_;  // whole slot lists; empty slots are none
  std::size_t releasedInSlots_ = 0;
  // Slot lists whose cells are destroyed, for pools that RetireSlots empties.
  std::vector<TLvSlotList> spareSlots_;
  static constexpr std::size_t kMostSpareSlotLists = 4;
  static constexpr std::size_t kLongestSpareSlotList = 4096;
  // Values of the heap levels let go of during the evaluation, in order; only
  // while a hold exists, since the storage of a listed cell must still be there.
  std::vector<TLvCell*> droppedValues_;
  std::uint64_t droppedValuesForgotten_ = 0;  // how often the list was emptied
  std::uint64_t loopsBegan_ = std::numeric_limits<std::uint64_t>::max();
  // The temporaries of the pass of the innermost loop running, if any.
  const TTempScope* innermostPass_ = nullptr;
  // Declared before the pools, which forget their names when destroyed.
  TLvLevelsOfName levelsOfName_;
  // The cells of the temporary pools that have held a user function
  // (TLvCell::NoteFunction), for DefineFunction.
  std::vector<TLvCell*> tempFunctions_;
  std::vector<TLvCell*> walkStack_;  // lent out by TWalkStack
  std::vector<TLvCell*> doomedCells_;  // lent out by TDoomedCells
  std::vector<std::size_t> examinedSlots_;  // by Collect, per open level
  int holds_ = 0;
  bool readerResetPending_ = false;
  // Host functions live as long as the manager: copies of an external
  // function cell may outlive the cell itself.
  std::deque<TLvExternalFunction> externalFunctions_;
  TLvCellPool builtinPool_;
  TLvCellPool externalPool_;
  TLvCellPool typePool_;
  TLvCellPool functionPool_;
  TLvCellPool commandPool_;
  TLvCellPool readerPool_;
  TQuotedLambda lastQuotedLambda_;
  // The functions set aside, oldest first, each with the quoted lambda that
  // defined it; only the site's address and serial are compared, never read
  // from the entry, since the site may be gone.
  struct TSetAsideLambda {
    const TLvCell* site;
    std::uint64_t siteSerial;
    TLvCell* function;
  };
  std::vector<TSetAsideLambda> setAsideLambdas_;
  // SetAsideQuotedLambda, leaving the name's index entry to a function taken
  // back at once (which points it at itself) or removing it.
  enum class TNameEntry : std::uint8_t { kRemoved, kKept };
  [[nodiscard]] bool SetAsideLastLambda(TNameEntry nameEntry);
  // The function pool's stamps between which every change took a lambda
  // back; from is past every stamp while a take-back has freed functions.
  struct TStampRange {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
  };
  static constexpr std::uint64_t kNoStamp = ~std::uint64_t{0};
  TStampRange lambdasTakenBack_;
  // Copies of the function of the name in the temporary pools become
  // references to whatever the name denotes now.
  void ReferToNewDefinition(const std::string& key);
  // The serial tells the function from a later cell made where it was.
  struct TMappedLambda {
    const TLvCell* function = nullptr;
    std::uint64_t serial = 0;
    int runs = 0;
  };
  TMappedLambda mappedLambda_;
  bool IsMappedLambda(const TLvCell& cell) const {
    return &cell == mappedLambda_.function && cell.Serial() == mappedLambda_.serial;
  }
  std::vector<std::unique_ptr<TLvCellPool>> tempPools_;
  // The open heap levels, then closed ones kept for reuse, since every call
  // of a user function opens and closes one.
  std::vector<std::unique_ptr<TLvCellPool>> levels_;
  std::size_t openLevels_ = 0;
  // The open levels from the bottom whose names are recorded in levelsOfName_.
  std::size_t recordedLevels_ = 0;
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::unordered_map<std::string, TLvCachedForm, StringHash, std::equal_to<>> tokenizerCache_;
  std::unordered_map<std::string, std::shared_ptr<const TLvFormTexts>, StringHash, std::equal_to<>> formTexts_;
  bool cacheEnabled_ = true;
};

// A list or pair of a heap level below `level` that is still in use: it
// outlives that level, so a result taken from it need not be copied out.
inline bool OutlivesLevel(const TLvCell* value, int level) {
  return value != nullptr && (value->IsType(TLvTag::List) || value->IsType(TLvTag::Pair)) && value->PoolId() >= 0 &&
         value->PoolId() < level && value->Mark() == 0 && value->Pool() != nullptr;
}

inline void TLvCell::NoteName() {
  if (poolId_ >= 0 && poolId_ < kFirstTempPoolId && manager_ != nullptr && !name_.empty() && NamesVariable() &&
      manager_->LevelNamesRecorded(poolId_))
    manager_->NoteLevelName(poolId_, TLvNameIndex::Hash(name_), IsVariable());
  else if (poolId_ == kFunctionPoolId && tag_ == TLvTag::Function && manager_ != nullptr && !name_.empty())
    manager_->FunctionPool().NoteFunctionName(TLvNameIndex::Hash(name_));
}

}  // namespace zo
