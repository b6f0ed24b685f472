/*
 * Records a core's activity as text lines in a history list. Loaded swaps the core's event
 * handlers for closures made by Forward, which reach the inspector through the shared TTakeOver
 * record and fall back to the saved handlers once it is gone. DoBeforeEval, DoAfterEval and
 * DoPrint call the saved handler first and then write history, while DoError and DoCompletion only
 * pass the event on.
 */
#include "lisp/LvLispInspector.h"

#include "lisp/LvCell.h"
#include "lisp/LvHistoryList.h"
#include "lisp/LvMemoryUsage.h"
#include "lisp/LvText.h"

#include <cstdio>

namespace zo {
namespace {

// Printed output that ends with these three characters starts a line of its own.
constexpr std::string_view kLineOfItsOwn = "\\n\"";

// Depth 1 with the arrow " ->" gives "001 ->" followed by rest.
std::string TraceLine(int depth, std::string_view arrow, const std::string& rest) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", depth);
  return std::string(number) + std::string(arrow) + rest;
}

bool EndsLineOfItsOwn(std::string_view trimmed) {
  if (trimmed.size() < kLineOfItsOwn.size()) return false;
  std::string end(trimmed.substr(trimmed.size() - kLineOfItsOwn.size()));
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return end == kLineOfItsOwn;
}

// A core handler that calls the inspector's method while the inspector
// exists, and the handler it saved once it is gone.
template <typename State, typename Saved, typename... Args>
std::function<void(Args...)> Forward(const std::shared_ptr<State>& state, Saved State::*saved,
                                     void (TLvLispInspector::*method)(Args...)) {
  // The closure shares ownership of state, so the record outlives the inspector for as long as the
  // core keeps the handler. The inspector's method calls the saved handler itself, so only one
  // branch runs.
  return [state, saved, method](Args... args) {
    if (state->inspector != nullptr) {
      (state->inspector->*method)(args...);
    } else if ((*state).*saved) {
      ((*state).*saved)(args...);
    }
  };
}

}  // namespace

TLvLispInspector::TLvLispInspector() : takeOver_(std::make_shared<TTakeOver>()) { takeOver_->inspector = this; }

TLvLispInspector::~TLvLispInspector() { takeOver_->inspector = nullptr; }

std::int64_t TLvLispInspector::MemUsage() const {
  return core_ != nullptr ? CountWorkingCells(core_->CMM()) * kCellStorageSize : 0;
}

void TLvLispInspector::Loaded() {
  // A second takeover would save the inspector's own closures as the previous handlers, and each
  // event would then call itself without end.
  if (core_ != nullptr && !installed_) {
    TTakeOver& saved = *takeOver_;
    saved.beforeEval = core_->BeforeEval;
    saved.afterEval = core_->AfterEval;
    saved.onCompletion = core_->OnCompletion;
    saved.onPrint = core_->OnPrint;
    saved.onError = core_->OnError;
    core_->OnPrint = Forward(takeOver_, &TTakeOver::onPrint, &TLvLispInspector::DoPrint);
    core_->OnError = Forward(takeOver_, &TTakeOver::onError, &TLvLispInspector::DoError);
    core_->BeforeEval = Forward(takeOver_, &TTakeOver::beforeEval, &TLvLispInspector::DoBeforeEval);
    core_->AfterEval = Forward(takeOver_, &TTakeOver::afterEval, &TLvLispInspector::DoAfterEval);
    core_->OnCompletion = Forward(takeOver_, &TTakeOver::onCompletion, &TLvLispInspector::DoCompletion);
    installed_ = true;
  }
  if (historySize_ == 0) historySize_ = kDefaultHistorySize;
}

std::string TLvLispInspector::Indent() const {
  const int depth = core_->EvaluationDepth();
  // Depth 1 gives 6 spaces. Negative depths are handled apart because the cast to an unsigned size
  // would turn -2 into a huge count.
  return depth < 0 ? std::string() : std::string(static_cast<std::size_t>(depth + 1) * 3, ' ');
}

void TLvLispInspector::DoBeforeEval(TLvCell* cell) {
  if (core_ == nullptr || !core_->TraceEnabled()) return;
  if (takeOver_->beforeEval) takeOver_->beforeEval(cell);
  const int depth = core_->EvaluationDepth();
  if (history_ != nullptr) AddLine(TraceLine(depth, " ->", Indent() + TLvCell::PrintString(cell)));
  // Raised before the form is evaluated, and also when no history is attached.
  if (BreakPoint) BreakPoint(cell, depth);
}

void TLvLispInspector::DoAfterEval(TLvCell* cell) {
  if (core_ == nullptr || !core_->TraceEnabled()) return;
  if (takeOver_->afterEval) takeOver_->afterEval(cell);
  // EvalForms raises this event before lowering its depth, so form and value show the same depth
  // unless an error reported in between has reset it to 0.
  if (history_ != nullptr && cell != nullptr)
    AddLine(TraceLine(core_->EvaluationDepth(), " <-", Indent() + TLvCell::PrintString(cell)));
}

// Output accumulates on the last line; output ending with backslash, "n"
// and a double quote makes a line of its own, in double quotes.
void TLvLispInspector::DoPrint(const std::string& text) {
  if (core_ == nullptr) return;
  if (takeOver_->onPrint) takeOver_->onPrint(text);
  if (history_ == nullptr) return;
  const std::string_view trimmed = TrimBlanks(text);
  if (!EndsLineOfItsOwn(trimmed)) {
    const int last = history_->Count() - 1;
    if (last < 0) {
      AddLine(text + " ");
    } else {
      const std::string line = history_->Line(last);
      // A blank last line is replaced, any other is extended: "a " followed by the output b
      // becomes "a b ". While tracing, output can therefore land on a form's trace line.
      history_->SetLine(last, TrimBlanks(line).empty() ? text + " " : line + text + " ");
    }
    return;
  }
  const std::string line = text.substr(0, trimmed.size() - kLineOfItsOwn.size());
  // The output "\n" loses its last three characters, leaves a single quote and becomes an empty
  // line, which the next ordinary output fills.
  if (line == "\"") {
    AddLine("");
  } else if (!text.empty() && text.front() == '"') {
    AddLine(line + " ");
  } else {
    AddLine("\"" + line + "\" ");
  }
}

void TLvLispInspector::DoError(const std::string& message, TLvCell* cell) {
  if (core_ != nullptr && takeOver_->onError) takeOver_->onError(message, cell);
}

void TLvLispInspector::DoCompletion(TLvCell* cell) {
  if (core_ != nullptr && takeOver_->onCompletion) takeOver_->onCompletion(cell);
}

// Every line counts against HistorySize, traced lines too.
void TLvLispInspector::AddLine(const std::string& line) {
  // The test for a count above 0 stops the loop at an empty list if historySize_ is negative; a
  // size of 0 removes every line, the new one included.
  history_->Add(line);
  while (history_->Count() > 0 && history_->Count() > historySize_) history_->Delete(0);
}

}  // namespace zo
