// Rule built-ins at realistic sizes: LV_Combine over modules of 560 to
// 2,800 mm in four to six sizes for a 12 m line and over long lines of eight
// sizes (each call a line 1 mm off the call before, so that every call
// searches; the same line asked again answers from the last search), and
// LV_GCode03 over a code table of 10,000 rows of one record type,
// asked a new question each time (a full scan) and the same question again
// (the cache).

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "bench/config/BenchSetsDatabase.h"
#include "config/ConfBuiltins.h"
#include "config/DMConf.h"
#include "config/ModuleCombination.h"
#include "lisp/LvLispCore.h"
#include "tests/config/CellsReached.h"
#include "tests/config/ModuleLineEnumeration.h"

namespace zo {
namespace {

constexpr int kCodeRows = 10000;

// Sizes 560, 1120, 1680, 2240, 2800 and 840 mm, the first n of them.
std::string CombineCall(int sizes) {
  static const int kLengths[] = {560, 1120, 1680, 2240, 2800, 840};
  std::string lengths = "'(", codes = "'(";
  for (int i = 0; i < sizes; ++i) {
    lengths += std::to_string(kLengths[i]) + " ";
    codes += "\"M" + std::to_string(kLengths[i]) + "\" ";
  }
  lengths += ")";
  codes += ")";
  return "(LV_Combine 12000 3 0 0 " + lengths + " " + codes + " " + lengths + " " + codes + " 0)";
}

// The call with its target (the first argument) 1 mm longer.
std::string OneLonger(const std::string& call) {
  const std::size_t start = call.find(' ') + 1;
  const std::size_t end = call.find(' ', start);
  return call.substr(0, start) + std::to_string(std::stoi(call.substr(start, end - start)) + 1) + call.substr(end);
}

// Evaluates the calls in turn, one per iteration.
void EvaluateInTurn(benchmark::State& state, const std::vector<std::string>& calls) {
  TLvLispCore core;
  RegisterConfBuiltins(&core);
  std::size_t next = 0;
  for (auto _ : state) {
    TLvCell* result = core.EvalText(calls[next++ % calls.size()], false);
    if (IsNil(result)) state.SkipWithError("no candidate");
    benchmark::DoNotOptimize(result);
  }
  ForgetConfBuiltinCore(&core);
}

void BM_Combine(benchmark::State& state) {
  const std::string call = CombineCall(static_cast<int>(state.range(0)));
  EvaluateInTurn(state, {call, OneLonger(call)});
}
BENCHMARK(BM_Combine)->DenseRange(4, 6)->Unit(benchmark::kMillisecond);

void BM_CombineAgain(benchmark::State& state) {
  EvaluateInTurn(state, {CombineCall(static_cast<int>(state.range(0)))});
}
BENCHMARK(BM_CombineAgain)->DenseRange(4, 6)->Unit(benchmark::kMillisecond);

// Long lines: 6.4 m from 333 or 400 mm, then modules of 800 down to 100 mm
// over nine positions (LV_Combine, 1.8 million tuples in full) and 5.6 m
// over eight (LV_Combine1); 13.7 m from 300 or 600 mm and modules of 1,200
// down to 200 mm over twelve positions.
const char* const kLongLines[] = {
    "(LV_Combine 6400 6 0 0 '(333 400) '(\"A3\" \"A4\") '(800 700 600 500 400 300 200 100)"
    " '(\"B8\" \"B7\" \"B6\" \"B5\" \"B4\" \"B3\" \"B2\" \"B1\") 1)",
    "(LV_Combine1 5600 6 0 0 '(333 350 400) '(\"A3\" \"A35\" \"A4\") '(800 700 600 500 400 300 200 100)"
    " '(\"B8\" \"B7\" \"B6\" \"B5\" \"B4\" \"B3\" \"B2\" \"B1\") 1)",
    "(LV_Combine 13700 6 0 0 '(300 600) '(\"A3\" \"A6\") '(1200 1000 800 600 400 200)"
    " '(\"B12\" \"B10\" \"B8\" \"B6\" \"B4\" \"B2\") 1)",
};

void BM_CombineLongLine(benchmark::State& state) {
  const std::string call = kLongLines[state.range(0)];
  EvaluateInTurn(state, {call, OneLonger(call)});
}
BENCHMARK(BM_CombineLongLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Many positions from the second list: 6.4 m from 333 or 400 mm and then
// seventeen positions of 800 mm, 700 mm or none (LV_Combine, 2 x 3^17
// tuples), and 14 m from 560 or 1,120 mm and eleven positions of 1,400,
// 1,120, 560 mm or none (LV_Combine1, 2 x 4^11 tuples). Each built-in call
// is timed beside the plain enumeration of the tests over the same line,
// which also checks the number of candidates.
const test::LineCase kManyPositions[] = {
    {6400, 18, {{333, "A3"}, {400, "A4"}}, {{800, "B8"}, {700, "B7"}}},
    {14000, 12, {{560, "S56"}, {1120, "S112"}}, {{1400, "M140"}, {1120, "M112"}, {560, "M56"}}},
};

std::string LispList(const std::vector<test::Module>& modules, bool codes) {
  std::string text = "'(";
  for (const test::Module& m : modules)
    text += (codes ? "\"" + m.code + "\"" : std::to_string(static_cast<long>(m.length))) + " ";
  return text + ")";
}

std::string ManyPositionsCall(std::size_t line, double target) {
  const test::LineCase& c = kManyPositions[line];
  return std::string(line == 0 ? "(LV_Combine " : "(LV_Combine1 ") + std::to_string(static_cast<long>(target)) + " " +
         std::to_string(c.minEl) + " 0 0 " + LispList(c.first, false) + " " + LispList(c.first, true) + " " +
         LispList(c.second, false) + " " + LispList(c.second, true) + " 1)";
}

// Each call timed, and the cells of one answer counted: their memory is
// most of a call's.
void BM_CombineManyPositions(benchmark::State& state) {
  const auto line = static_cast<std::size_t>(state.range(0));
  const double target = kManyPositions[line].target;
  EvaluateInTurn(state, {ManyPositionsCall(line, target), ManyPositionsCall(line, target + 1)});
  TLvLispCore core;
  RegisterConfBuiltins(&core);
  const std::size_t cells = test::CellsReached(core.EvalText(ManyPositionsCall(line, target), false));
  ForgetConfBuiltinCore(&core);
  state.counters["answer_cells"] = static_cast<double>(cells);
  state.counters["answer_MB"] = static_cast<double>(cells * sizeof(TLvCell)) / 1e6;
}
BENCHMARK(BM_CombineManyPositions)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The cells of the globals' level once the texts are evaluated in turn, as
// counters of the benchmark.
void CountKeptCells(benchmark::State& state, const std::vector<std::string>& texts) {
  TLvLispCore core;
  RegisterConfBuiltins(&core);
  for (const std::string& text : texts) core.EvalText(text, false);
  const int cells = core.CMM().HeapLevel(0).LiveCount();
  ForgetConfBuiltinCore(&core);
  state.counters["kept_cells"] = cells;
  state.counters["kept_MB"] = static_cast<double>(cells) * sizeof(TLvCell) / 1e6;
}

// The answer kept in a variable, as rules keep it: the variable's level
// copies each list its candidates share once. Each pass assigns the
// variable anew, so the answer before must go.
void BM_CombineManyPositionsKept(benchmark::State& state) {
  const auto line = static_cast<std::size_t>(state.range(0));
  const double target = kManyPositions[line].target;
  const auto kept = [&](double t) { return "(progn (setq all " + ManyPositionsCall(line, t) + ") (length all))"; };
  EvaluateInTurn(state, {kept(target), kept(target + 1)});
  CountKeptCells(state, {kept(target), kept(target + 1), kept(target)});
}
BENCHMARK(BM_CombineManyPositionsKept)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The same, the answer returned from a user function first.
void BM_CombineManyPositionsKeptFromAFunction(benchmark::State& state) {
  const auto line = static_cast<std::size_t>(state.range(0));
  const double target = kManyPositions[line].target;
  const auto define = [&](double t) { return "(defun answer () " + ManyPositionsCall(line, t) + ")"; };
  const std::string kept = "(progn (setq all (answer)) (length all))";
  EvaluateInTurn(state, {define(target), kept, define(target + 1), kept});
  CountKeptCells(state, {define(target), kept});
}
BENCHMARK(BM_CombineManyPositionsKeptFromAFunction)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A kept answer walked by an interpreted loop that assigns four globals
// from each candidate, as it is kept and as a copy whose candidates each
// have cells of their own (a mapped lambda hands back each one copied).
void WalkKeptAnswer(benchmark::State& state, bool unshared) {
  const auto line = static_cast<std::size_t>(state.range(0));
  TLvLispCore core;
  RegisterConfBuiltins(&core);
  core.EvalText("(setq all " + ManyPositionsCall(line, kManyPositions[line].target) + ")", false);
  if (unshared) core.EvalText("(setq all (mapcar '(lambda (c) c) all))", false);
  const std::string walk =
      "(progn (foreach c all (setq a c) (setq b (car c)) (setq d (cadr c)) (setq e (nth 4 c))) (length all))";
  for (auto _ : state) benchmark::DoNotOptimize(core.EvalText(walk, false));
  state.counters["kept_cells"] = core.CMM().HeapLevel(0).LiveCount();
  ForgetConfBuiltinCore(&core);
}

void BM_CombineManyPositionsWalked(benchmark::State& state) { WalkKeptAnswer(state, false); }
BENCHMARK(BM_CombineManyPositionsWalked)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_CombineManyPositionsWalkedUnshared(benchmark::State& state) { WalkKeptAnswer(state, true); }
BENCHMARK(BM_CombineManyPositionsWalkedUnshared)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The candidates of a mode-0 answer, in the enumeration's form.
std::multiset<std::string> Candidates(const TLvCell* answer) {
  std::multiset<std::string> candidates;
  for (const TLvCell* link = answer; !IsNil(link); link = TLvCell::Cdr(link)) {
    const TLvCell* field = TLvCell::Cdr(TLvCell::Cdr(TLvCell::Car(link)));
    candidates.insert(test::Canonical(TLvCell::AsText(TLvCell::Car(field)),
                                      TLvCell::AsText(TLvCell::Car(TLvCell::Cdr(field)))));
  }
  return candidates;
}

// The search alone, without the rule's answer: 57,508 candidate lists of
// the second line take most of a call's time and memory in rule cells.
void BM_CombineManyPositionsSearch(benchmark::State& state) {
  const test::LineCase& line = kManyPositions[state.range(0)];
  const auto modules = [](const std::vector<test::Module>& list) {
    std::vector<conf_builtins::TModule> result;
    for (const test::Module& m : list) result.push_back({m.length, m.code});
    return result;
  };
  const bool first = state.range(0) == 1;
  for (auto _ : state) {
    const conf_builtins::TModuleCombinations found =
        conf_builtins::CombineModules(line.target, line.minEl, modules(line.first), modules(line.second), first);
    state.counters["candidates"] = static_cast<double>(found.candidates.size());
  }
}
BENCHMARK(BM_CombineManyPositionsSearch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_CombineManyPositionsEnumerated(benchmark::State& state) {
  const auto line = static_cast<std::size_t>(state.range(0));
  TLvLispCore core;
  RegisterConfBuiltins(&core);
  const std::multiset<std::string> answer =
      Candidates(core.EvalText(ManyPositionsCall(line, kManyPositions[line].target), false));
  ForgetConfBuiltinCore(&core);
  for (auto _ : state) {
    const test::Enumeration reference = test::Enumerated(kManyPositions[line], line == 1);
    state.counters["candidates"] = static_cast<double>(reference.candidates.size());
    state.counters["evaluations"] = static_cast<double>(reference.evaluations);
    if (reference.candidates != answer) state.SkipWithError("the built-in kept other candidates");
  }
}
BENCHMARK(BM_CombineManyPositionsEnumerated)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

class TCodeDatabase {
 public:
  TCodeDatabase() {
    // Four keys per row, every other row holding "*" in its second key.
    database_.Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(kCodeRows) +
                  ") INSERT INTO A2_GCOD (Tiporecord, Progressivo, Codice, Disegno, StrMemo, F1, F2, F3, F4)"
                  " SELECT 'LINE', i, 'C' || i, 'D' || i, 'memo ' || i, 'A' || i, CASE WHEN i % 2 = 0 THEN '*' ELSE"
                  " 'B' END, 'C', 'D' FROM n");
    ready_ = database_.Open(conf_);
  }

  bool Ready() const { return ready_; }
  TLvCell* Eval(const std::string& text) { return conf_.Lisp().EvalText(text, false); }

 private:
  static std::string GcodColumns() {
    std::string columns = ", Disegno VARCHAR(60), StrMemo TEXT";
    for (int k = 1; k <= 30; ++k) columns += ", F" + std::to_string(k) + " VARCHAR(40)";
    return columns;
  }

  bench::TBenchSetsDatabase database_{GcodColumns()};
  TDMConf conf_;
  bool ready_ = false;
};

TCodeDatabase& CodeDatabase() {
  static TCodeDatabase database;
  return database;
}

// A question no call asked before: the last row matches, so the whole
// record type is scanned.
void BM_GCode03Cold(benchmark::State& state) {
  if (!CodeDatabase().Ready()) state.SkipWithError("code table did not open");
  if (TLvCell::AsText(CodeDatabase().Eval("(LV_GCode03 (list \"LINE\" \"A10000\" \"Z\" \"C\" \"D\") 1)")) != "C10000")
    state.SkipWithError("the last row was not found");
  int asked = 0;
  for (auto _ : state) {
    const std::string call = "(LV_GCode03 (list \"LINE\" \"A" + std::to_string(kCodeRows) + "\" \"Q" +
                             std::to_string(++asked) + "\" \"C\" \"D\") 1)";
    benchmark::DoNotOptimize(CodeDatabase().Eval(call));
  }
  state.SetItemsProcessed(state.iterations() * kCodeRows);
}
BENCHMARK(BM_GCode03Cold)->Unit(benchmark::kMillisecond);

void BM_GCode03Cached(benchmark::State& state) {
  if (!CodeDatabase().Ready()) state.SkipWithError("code table did not open");
  const std::string call = "(LV_GCode03 (list \"LINE\" \"A10000\" \"B\" \"C\" \"D\") 1)";
  if (IsNil(CodeDatabase().Eval(call))) state.SkipWithError("no answer");
  for (auto _ : state) benchmark::DoNotOptimize(CodeDatabase().Eval(call));
}
BENCHMARK(BM_GCode03Cached)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zo

BENCHMARK_MAIN();
