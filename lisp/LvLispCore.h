#pragma once
// TLvLispCore: the rule interpreter. Creating one registers the built-ins,
// the type names and the constants PI and release. The host (the
// configuration engine) registers its own functions, sets variables and
// evaluates rule texts:
//
//   TLvLispCore core;
//   core.CMM().ClearExternalFunctions();
//   core.RegisterFunction("LV_Attr", "", [&](TLvCell* args) { ... });
//   core.SetContext("ON_ATTRIB_ONLYIF");
//   TLvCell* result = core.EvalText(formula, false);
//
// Evaluation entries never let an error escape: an error ends the form it
// happened in, is passed to OnError, is written as one warning line
// "LispWarning(<context>): <message>" and gives the void cell. Between two
// EvalText calls only heap level 0 (the globals) is open; the temporary
// results of one call are released at the start of the next, so read what
// a result holds before evaluating again.
//
// Evaluation entries may be called again from inside a host function while
// an evaluation runs; such a nested entry resets nothing and closes only
// the heap levels it opened. A stack overflow, quit or exit inside it is not
// reported there: it passes out of the nested entry (ELispStackOverflow,
// ELispQuit) to end the outer form, which reports it once.

#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TLvCompiledFunctions;
class TLvDialogs;
class TLvMessageLoop;

enum class TLvDebugState { dsDebugStarted, dsDebugStopped };

// The debugger pause is driven by two messages posted to the core.
enum TLvDebugMessage : int { kDebugStartMessage = 1025, kDebugStopMessage = 1026 };

using TLvLispEvent = std::function<void(TLvCell* cell)>;
using TLvLCellEvent = std::function<void(const std::string& message, TLvCell* code)>;
using TLvLispPrintEvent = std::function<void(const std::string& message)>;
using TLvDebugCallback = std::function<void(TLvDebugState state)>;
using TLvWarningProcedure = std::function<void(const std::string& line)>;

class TLvLispCore {
 public:
  TLvLispCore();
  ~TLvLispCore();
  TLvLispCore(const TLvLispCore&) = delete;
  TLvLispCore& operator=(const TLvLispCore&) = delete;

  // Events. BeforeEval and AfterEval are raised only while tracing, around
  // each top-level form, for a trace inspector (TLvLispInspector).
  TLvLispEvent BeforeEval;    // the form about to be evaluated
  TLvLispEvent AfterEval;     // its value (cell or none)
  TLvLCellEvent OnCmd;        // an external command cell is evaluated
  TLvLispEvent OnCompletion;  // the final value of each text, while tracing
  TLvLispPrintEvent OnPrint;  // all printed output
  TLvLCellEvent OnError;      // each reported error with its cell
  TLvDebugCallback OnDebug;   // the debugger pause starts and stops

  bool TraceEnabled() const { return traceEnabled_; }
  void SetTraceEnabled(bool enabled) { traceEnabled_ = enabled; }
  bool Debugging() const { return debugging_; }
  // While set, defun and lambda keep an existing function of the same name.
  bool RedefineDefunLock() const { return redefineDefunLock_; }
  void SetRedefineDefunLock(bool locked) { redefineDefunLock_ = locked; }
  // The decimal separator of printed reals: the system's, set by the host.
  char DecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }

  TLvCellMemoryManager& CMM() { return *cmm_; }

  // Evaluates every form of a text; the value of the last form, none for
  // a text without forms, the void cell after an error.
  TLvCell* EvalText(std::string_view text, bool fullReset);
  // Evaluates a text without resetting anything and without closing heap
  // levels (the load built-in).
  TLvCell* EvalTextNested(std::string_view text);
  // Evaluates the elements of a chain in order; the last value.
  TLvCell* EvalForms(TLvCell* chain);
  // The name of the text about to be evaluated, which warnings carry.
  void SetContext(std::string_view name) { context_ = name; }
  const std::string& Context() const { return context_; }
  // The number of nested EvalForms calls running.
  int EvaluationDepth() const { return depth_; }

  TLvCell* RegisterFunction(std::string_view name, std::string_view help, TLvExternalFunction function);
  // Collects garbage and empties the reader pool.
  void ClearHeaps();

  // Writes "LispWarning(<context>): <text>" unless it repeats the last line
  // or warnings are quiet.
  void Warning(std::string_view text);
  // Warnings are dropped while one exists: compiled code tries a built-in
  // whose errors the interpreter then repeats and reports. Whether one was
  // dropped tells a built-in that warned and went on (list does) from one
  // that had nothing to say.
  class TQuietWarnings {
   public:
    explicit TQuietWarnings(TLvLispCore& core) : core_(core), droppedBefore_(core.droppedWarnings_) {
      ++core_.quietWarnings_;
    }
    ~TQuietWarnings() { --core_.quietWarnings_; }
    TQuietWarnings(const TQuietWarnings&) = delete;
    TQuietWarnings& operator=(const TQuietWarnings&) = delete;
    bool Dropped() const { return core_.droppedWarnings_ != droppedBefore_; }

   private:
    TLvLispCore& core_;
    std::uint64_t droppedBefore_;
  };
  void EmitWarning(const std::string& line);
  void SetWarningProcedure(TLvWarningProcedure procedure) { warningProcedure_ = std::move(procedure); }
  const std::string& LastWarning() const { return lastWarning_; }
  // OnError, then the warning; the result becomes the void cell.
  void ReportError(const std::string& message, TLvCell* cell, TLvCell*& result);
  // How many errors ReportError has reported since the core was made; the
  // debug messages rules send through OnError are not errors and not counted.
  std::uint64_t ErrorsReported() const { return errorsReported_; }
  void Print(std::string_view text);

  // Applies the user function named by the form's head to its arguments.
  TLvCell* ApplyUserFunction(TLvCell* form);
  // Reads a form text into a chain of the reader pool, through the
  // tokenizer cache.
  // formText is replaced by the text that remained after the form.
  static TLvCell* ReadForm(TLvCellMemoryManager& manager, std::string& formText);

  // "<FUNCTION> <context>" for each function defun defined under a context.
  const std::vector<std::string>& Definitions() const { return definitions_; }
  void AddDefinition(const std::string& entry);

  // The dialogs that showmessage, messagebox and inputbox show; without
  // them nothing is shown.
  void SetDialogs(TLvDialogs* dialogs) { dialogs_ = dialogs; }
  TLvDialogs* Dialogs() const { return dialogs_; }

  // Debugger pause: DebugStart and DebugStop post their message through the
  // message loop; the pause itself runs a nested loop while debugging.
  void SetMessageLoop(TLvMessageLoop* loop) { messageLoop_ = loop; }
  void PostDebugMessage(TLvDebugMessage message);
  void HandleDebugMessage(TLvDebugMessage message);

  // The core whose evaluation entry ran last; argument checks and the
  // reader warn through it.
  static TLvLispCore* Current();

 private:
  class TEntryScope;
  class TFormsScope;

  void InitBuiltins();
  void BindParameter(TLvCellPool& level, const TLvCell* parameter, const TLvCell* value);
  // The number of parameters before "/" in a parameter list, remembered for
  // the list counted last (by its cell and serial): every call of a
  // recursion counts its function's.
  int ParameterCount(const TLvCell* parameters);
  // Reads and evaluates the forms of a text until it is exhausted or the
  // reader fails.
  void EvalTextForms(std::string_view text, TLvCell*& result);
  // The chain of a form text cut before, through the tokenizer cache.
  TLvCell* ReadKnownForm(const std::string& formText);
  void CloseHeapLevelsAbove(int count);

  std::unique_ptr<TLvCellMemoryManager> cmm_;
  // User functions that compute with numbers alone, compiled.
  std::unique_ptr<TLvCompiledFunctions> compiledFunctions_;
  // Lets messages posted to the loop find out whether the core still exists.
  std::shared_ptr<TLvLispCore*> self_;
  std::string context_;
  std::string lastWarning_;
  int quietWarnings_ = 0;
  std::uint64_t droppedWarnings_ = 0;
  std::uint64_t errorsReported_ = 0;
  std::vector<std::string> definitions_;
  TLvWarningProcedure warningProcedure_;
  TLvMessageLoop* messageLoop_ = nullptr;
  TLvDialogs* dialogs_ = nullptr;
  struct TParameterCount {
    const TLvCell* parameters = nullptr;
    std::uint64_t serial = 0;
    int count = 0;
  };
  TParameterCount lastParameterCount_;
  int depth_ = 0;
  int activeEntries_ = 0;
  int formsRunning_ = 0;
  bool traceEnabled_ = false;
  bool debugging_ = false;
  bool redefineDefunLock_ = false;
  char decimalSeparator_ = '.';
};

}  // namespace zo
