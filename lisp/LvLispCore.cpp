/*
 * Runs rule texts for a host: a text is cut into forms, each form is read into a chain of cells,
 * and EvalForms evaluates the chain. The evaluation entries open a TEntryScope, and activeEntries_
 * tells the outermost entry, where cleanup may free cells, from a nested one, where an outer form
 * may still use them. Errors travel as exceptions up to EvalForms or EvalTextForms, which report
 * them and substitute the void cell. formsRunning_ decides whether exhausted memory, stack
 * overflow and quit are reported or passed outward.
 */
#include "lisp/LvLispCore.h"

#include "lisp/LispError.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCompiledFunctions.h"
#include "lisp/LvMemoryBudget.h"
#include "lisp/LvMemoryReserve.h"
#include "lisp/LvMessageLoop.h"
#include "lisp/LvReader.h"

#include <algorithm>
#include <utility>

namespace zo {
namespace {

TLvLispCore* currentCore = nullptr;

// Collection runs at the start of a text when the top level holds this much garbage.
constexpr int kGarbageLimit = 1500;
// The reader pool is emptied at the start of a text beyond this many cells.
constexpr int kReaderPoolLimit = 5000;

}  // namespace

// One running evaluation entry: makes the core current, keeps the cells
// that pools free meanwhile allocated and holds the memory reserve.
class TLvLispCore::TEntryScope {
 public:
  explicit TEntryScope(TLvLispCore& core)
      : core_(core), hold_(core.CMM(), TLvCellMemoryManager::THold::kEvaluation) {
    currentCore = &core;
    // Only the outermost entry starts a memory budget, after reserve_ and hold_ are constructed,
    // so nested entries spend from the same allowance.
    if (core_.activeEntries_++ == 0) TLvMemoryBudget::Begin(core_.CMM());
  }
  ~TEntryScope() {
    if (--core_.activeEntries_ == 0) TLvMemoryBudget::End();
  }
  TEntryScope(const TEntryScope&) = delete;
  TEntryScope& operator=(const TEntryScope&) = delete;

 private:
  TLvLispCore& core_;
  TLvMemoryReserve reserve_;
  TLvCellMemoryManager::THold hold_;
};

// One running EvalForms. A runaway rule or quit inside a nested one (load, a
// host function evaluating a formula) is left to the outermost to report.
class TLvLispCore::TFormsScope {
 public:
  explicit TFormsScope(TLvLispCore& core) : core_(core) { ++core_.formsRunning_; }
  ~TFormsScope() { --core_.formsRunning_; }
  TFormsScope(const TFormsScope&) = delete;
  TFormsScope& operator=(const TFormsScope&) = delete;
  bool Nested() const { return core_.formsRunning_ > 1; }

 private:
  TLvLispCore& core_;
};

TLvLispCore::TLvLispCore() : self_(std::make_shared<TLvLispCore*>(this)) { InitBuiltins(); }

// The heaps are cleared while the manager is alive, and the compiled functions go before the
// manager they were built on. These explicit resets run ahead of the destruction of the other
// members, such as context_.
TLvLispCore::~TLvLispCore() {
  ClearHeaps();
  if (currentCore == this) currentCore = nullptr;
  compiledFunctions_.reset();
  cmm_.reset();
}

TLvLispCore* TLvLispCore::Current() { return currentCore; }

void TLvLispCore::InitBuiltins() {
  cmm_ = std::make_unique<TLvCellMemoryManager>(*this);
  compiledFunctions_ = std::make_unique<TLvCompiledFunctions>(*cmm_);
  context_.clear();
  lastWarning_.clear();
  definitions_.clear();
  for (const TLvBuiltin* builtin : CoreBuiltins()) cmm_->RegisterBuiltin(*builtin, *this);
  const std::pair<const char*, TLvTag> typeNames[] = {
      {"INT", TLvTag::Int},   {"REAL", TLvTag::Real},           {"STR", TLvTag::Str}, {"SYM", TLvTag::Sym},
      {"LIST", TLvTag::List}, {"LISTCHAIN", TLvTag::ListChain}, {"REF", TLvTag::Ref}, {"PAIR", TLvTag::Pair}};
  for (const auto& [name, tag] : typeNames) cmm_->RegisterTypeName(name, "", tag);
  TLvCell* pi = cmm_->NewCell(TLvTag::Real);
  pi->SetReal(3.141592653589793);
  cmm_->DefineConstant("PI", "", pi);
  TLvCell* release = cmm_->NewCell(TLvTag::Str);
  release->SetStr("2.0");
  cmm_->DefineConstant("release", "", release);
  cmm_->BuiltinPool().SetLocked(true);
  cmm_->TypePool().SetLocked(true);
  debugging_ = false;
  redefineDefunLock_ = false;
  warningProcedure_ = nullptr;
}

TLvCell* TLvLispCore::EvalText(std::string_view text, bool fullReset) {
  currentCore = this;
  const bool outermost = activeEntries_ == 0;
  const int levelsAtEntry = cmm_->HeapLevelCount();
  if (outermost) {
    if (fullReset) {
      ClearHeaps();
    } else {
      cmm_->TempPool().Clear();
    }
    TLvCellPool& top = cmm_->TopLevel();
    // Either test is enough: 1501 garbage cells trigger a collection whatever is live, and 40 do
    // when only 30 cells are live.
    if (top.GarbageCount() > kGarbageLimit || top.GarbageCount() > top.LiveCount()) {
      top.SetGarbageCount(0);
      ClearHeaps();
    }
    if (cmm_->ReaderPool().LiveCount() > kReaderPoolLimit) cmm_->ResetReaderPool();
    cmm_->ReleaseRetired();
    // Memory ran out before: what the cells no longer use goes back to the heap.
    if (!TLvMemoryReserve::Ready()) cmm_->TrimStorage();
  }
  TLvCell* result = nullptr;
  TEntryScope scope(*this);
  EvalTextForms(text, result);
  // An outermost call leaves just level 0 open, while a nested one returns to the count it found.
  // A stop passed outward skips this line and leaves its levels to an outer EvalText.
  CloseHeapLevelsAbove(outermost ? 1 : levelsAtEntry);
  return result;
}

TLvCell* TLvLispCore::EvalTextNested(std::string_view text) {
  currentCore = this;
  if (activeEntries_ == 0) {
    // Memory run out before never escapes as an exception.
    ClearHeaps();
    cmm_->ReleaseRetired();
    if (!TLvMemoryReserve::Ready()) cmm_->TrimStorage();
  }
  TLvCell* result = nullptr;
  TEntryScope scope(*this);
  EvalTextForms(text, result);
  return result;
}

void TLvLispCore::EvalTextForms(std::string_view text, TLvCell*& result) {
  try {
    const bool cached = cmm_->CacheEnabled();
    if (const auto known = cached ? cmm_->FindFormTexts(text) : nullptr) {
      // A formula evaluated again: its forms are known, only their cells are looked up.
      for (const std::string& form : *known) {
        result = EvalForms(ReadKnownForm(form));
        if (TLvMemoryReserve::Exhausted()) break;
      }
    } else {
      TLvCellMemoryManager::TLvFormTexts forms;
      const std::string_view whole = text;
      std::string form;
      while (true) {
        ReadFormText(text, form);
        if (form.empty()) break;
        // Copied before ReadForm, which overwrites form with the text left over.
        if (cached) forms.push_back(form);
        result = EvalForms(ReadForm(*cmm_, form));
        // EvalForms has reported it: the rest of the text is not run.
        if (TLvMemoryReserve::Exhausted()) break;
      }
      // A list cut short by exhausted memory is not stored; a later run would take it for the
      // complete text and skip the remaining forms.
      if (cached && !TLvMemoryReserve::Exhausted()) cmm_->StoreFormTexts(whole, std::move(forms));
    }
  } catch (const ELispOutOfMemory&) {
    // The EvalForms called above has already left its scope here, so a count above 0 belongs to an
    // outer evaluation, which reports the stop once.
    if (formsRunning_ > 0) throw;
    ReportError(TLvMemoryBudget::StopMessage(), nullptr, result);
  } catch (const std::bad_alloc&) {
    if (formsRunning_ > 0) throw;
    ReportError(TLvMemoryBudget::StopMessage(), nullptr, result);
  } catch (const ELispException& error) {
    if (EndsEvaluation(error) && formsRunning_ > 0) throw;
    ReportError(error.what(), nullptr, result);
  } catch (...) {
    ReportError("Errore Interno", nullptr, result);
  }
  if (traceEnabled_ && OnCompletion) OnCompletion(result);
}

TLvCell* TLvLispCore::ReadKnownForm(const std::string& formText) {
  if (const auto* cached = cmm_->FindCachedForm(formText)) return cached->chain;
  std::string text = formText;
  return ReadForm(*cmm_, text);
}

// Level 0 is never popped: with 3 levels open, a count of 0 or 1 pops two and a count of 2 pops
// one.
void TLvLispCore::CloseHeapLevelsAbove(int count) {
  while (cmm_->HeapLevelCount() > std::max(count, 1)) cmm_->PopHeap();
}

TLvCell* TLvLispCore::EvalForms(TLvCell* chain) {
  currentCore = this;
  // The fuller cleanup of EvalText is left out, because the chain to evaluate may itself live in
  // the reader pool that ClearHeaps empties.
  if (activeEntries_ == 0) cmm_->ReleaseRetired();
  TEntryScope scope(*this);
  TFormsScope forms(*this);
  // Lowered on normal completion only; after an error ReportError sets it to 0.
  ++depth_;
  TLvCell* result = nullptr;
  TLvCell* position = chain;
  try {
    for (; position != nullptr; position = TLvCell::Cdr(position)) {
      TLvCell* form = TLvCell::Car(position);
      if (form == nullptr) {
        // A link without an element ends the evaluation with the void cell, and any links after it
        // are not evaluated.
        result = TLvCell::SharedVoid();
        break;
      }
      if (traceEnabled_ && BeforeEval) BeforeEval(form);
      result = TLvCell::Eval(form);
      // A form that ran out of memory but met no further step to stop at.
      if (TLvMemoryReserve::Exhausted()) throw ELispOutOfMemory();
      if (traceEnabled_ && AfterEval) AfterEval(result);
    }
    --depth_;
  } catch (const ELispStackOverflow&) {
    if (forms.Nested()) throw;
    ReportError("Errore di eccezione", position, result);
  } catch (const ELispOutOfMemory&) {
    if (forms.Nested()) throw;
    ReportError(TLvMemoryBudget::StopMessage(), position, result);
  } catch (const std::bad_alloc&) {
    if (forms.Nested()) throw;
    ReportError(TLvMemoryBudget::StopMessage(), position, result);
  } catch (const ELispQuit& error) {
    if (forms.Nested()) throw;
    ReportError(error.what(), error.Cell(), result);
  } catch (const ELispFloatFault& error) {
    // From this handler on, errors are reported at any nesting level, so an outer form carries on
    // with the void cell as the value.
    ReportError(error.what(), position, result);
  } catch (const ELispError& error) {
    ReportError(error.what(), error.Cell(), result);
  } catch (const ELispMissingArgument&) {
    ReportError("Errore Interno", position, result);
  } catch (const ELispException&) {
    ReportError("Errore di eccezione", position, result);
  } catch (...) {
    ReportError("Errore Interno", position, result);
  }
  return result;
}

TLvCell* TLvLispCore::RegisterFunction(std::string_view name, std::string_view help,
                                       TLvExternalFunction function) {
  return cmm_->RegisterExternal(name, help, std::move(function));
}

void TLvLispCore::ClearHeaps() {
  // Separate try blocks let the reader pool be emptied even when the collection throws, and keep
  // exceptions out of the destructor, which calls this method.
  try {
    cmm_->Collect();
  } catch (...) {
  }
  try {
    cmm_->ResetReaderPool();
  } catch (...) {
  }
}

void TLvLispCore::Warning(std::string_view text) {
  if (quietWarnings_ > 0) {
    ++droppedWarnings_;
    return;
  }
  std::string line = "LispWarning(" + context_ + "): ";
  line += text;
  // The compared line includes the context, so the same message under another context is written
  // again, while an immediate repeat under the same one is dropped.
  if (line == lastWarning_) return;
  lastWarning_ = line;
  EmitWarning(line);
}

void TLvLispCore::EmitWarning(const std::string& line) {
  if (warningProcedure_) warningProcedure_(line);
}

// Exceptions from OnError and the warning procedure are swallowed, because callers run this inside
// their own catch blocks, where a second throw would escape the entry. If OnError throws, the
// warning is skipped, but the error is still counted and the result is still void.
void TLvLispCore::ReportError(const std::string& message, TLvCell* cell, TLvCell*& result) {
  ++errorsReported_;
  bool handlerRaised = false;
  if (OnError) {
    try {
      OnError(message, cell);
    } catch (...) {
      handlerRaised = true;
    }
  }
  if (!handlerRaised) {
    try {
      Warning(message);
    } catch (...) {
    }
  }
  depth_ = 0;
  result = TLvCell::SharedVoid();
}

void TLvLispCore::Print(std::string_view text) {
  if (OnPrint) OnPrint(std::string(text));
}

void TLvLispCore::AddDefinition(const std::string& entry) {
  if (std::find(definitions_.begin(), definitions_.end(), entry) == definitions_.end())
    definitions_.push_back(entry);
}

void TLvLispCore::PostDebugMessage(TLvDebugMessage message) {
  if (messageLoop_ == nullptr) return;
  // The posted closure holds a weak pointer, not this, because the loop may run it after the core
  // is destroyed; lock then fails and the message is dropped.
  std::weak_ptr<TLvLispCore*> core = self_;
  messageLoop_->Post([core, message] {
    if (const auto alive = core.lock()) (*alive)->HandleDebugMessage(message);
  });
}

// A start message does not return until the pause ends: its nested loop processes messages until
// the stop message re-enters this method and clears debugging_. Repeated starts and stray stops
// are ignored. Without a message loop the wait is skipped, and debugging_ stays set until a stop
// arrives.
void TLvLispCore::HandleDebugMessage(TLvDebugMessage message) {
  if (message == kDebugStartMessage) {
    if (debugging_) return;
    debugging_ = true;
    TLvCellMemoryManager::SetCollectionSuspended(true);
    if (OnDebug) OnDebug(TLvDebugState::dsDebugStarted);
    while (debugging_ && messageLoop_ != nullptr) messageLoop_->ProcessMessages();
  } else if (message == kDebugStopMessage) {
    if (!debugging_) return;
    debugging_ = false;
    TLvCellMemoryManager::SetCollectionSuspended(false);
    if (OnDebug) OnDebug(TLvDebugState::dsDebugStopped);
  }
}

}  // namespace zo
