#pragma once
// TLvLispInspector: a trace recorder attached to a TLvLispCore. It collects a
// readable history of the core's work in a history list (printed output and,
// while the core traces, a line for each form evaluated and each value
// returned) and reports the memory the core's cells occupy.
//
//   TLvLispInspector inspector;
//   inspector.SetLispCore(&core);
//   inspector.SetHistory(&lines);   // optional; a view or TLvHistoryLines
//   inspector.Loaded();             // takes over the core's handlers
//
// Loaded saves the core's BeforeEval, AfterEval, OnCompletion, OnPrint and
// OnError handlers and installs the inspector's, which call the saved ones
// first; handlers assigned to the core later replace the inspector's. The
// core must outlive the inspector; once the inspector is gone, its handlers
// in the core only call the saved ones.

#include "lisp/LvLispCore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zo {

class TLvCell;
class TLvHistoryList;

// Raised after each traced form with the form and the evaluation depth.
using TBreakPoint = std::function<void(TLvCell* cell, int deep)>;

class TLvLispInspector {
 public:
  // HistorySize 0 at Loaded becomes this many lines.
  static constexpr int kDefaultHistorySize = 999;

  TLvLispInspector();
  ~TLvLispInspector();
  TLvLispInspector(const TLvLispInspector&) = delete;
  TLvLispInspector& operator=(const TLvLispInspector&) = delete;

  TLvLispCore* LispCore() const { return core_; }
  void SetLispCore(TLvLispCore* core) { core_ = core; }
  // The most lines the history keeps; each further line removes the oldest.
  int HistorySize() const { return historySize_; }
  void SetHistorySize(int size) { historySize_ = size; }
  // The list the history lines go to; none keeps no history. A list that
  // goes away first detaches itself with SetHistory(nullptr).
  TLvHistoryList* History() const { return history_; }
  void SetHistory(TLvHistoryList* history) { history_ = history; }
  TBreakPoint BreakPoint;

  // The storage of the cells in the core's temporary pools, heap levels,
  // user-function pool and built-in pool, in bytes; 0 without a core.
  std::int64_t MemUsage() const;

  // Takes over the core's handlers, once; a HistorySize of 0 becomes 999.
  void Loaded();

  // The handlers the inspector installs in the core; each does nothing
  // without a core.
  void DoBeforeEval(TLvCell* cell);
  void DoAfterEval(TLvCell* cell);
  void DoPrint(const std::string& text);
  void DoError(const std::string& message, TLvCell* cell);
  void DoCompletion(TLvCell* cell);

 private:
  // The handlers the core had before, and the inspector while it exists;
  // shared with the handlers installed in the core.
  struct TTakeOver {
    TLvLispInspector* inspector = nullptr;
    TLvLispEvent beforeEval;
    TLvLispEvent afterEval;
    TLvLispEvent onCompletion;
    TLvLispPrintEvent onPrint;
    TLvLCellEvent onError;
  };

  void AddLine(const std::string& line);
  std::string Indent() const;

  TLvLispCore* core_ = nullptr;
  TLvHistoryList* history_ = nullptr;
  int historySize_ = 0;
  bool installed_ = false;
  std::shared_ptr<TTakeOver> takeOver_;
};

}  // namespace zo
