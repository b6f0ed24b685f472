/*
 * Exercises an inspector that hooks into a Lisp core's callbacks and writes output and traced
 * evaluation to a history of lines, while handlers the core already had keep being served. The
 * fixture first gives the core recording handlers, and a test then calls Load to attach the
 * history and activate the inspector. Tests drive it by evaluating text through the core or by
 * calling its Do methods directly.
 */
#include "lisp/LvLispInspector.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvHistoryLines.h"
#include "lisp/LvMemoryUsage.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zo::test {
namespace {

using Lines = std::deque<std::string>;

class LispInspectorTest : public ::testing::Test {
 protected:
  LispInspectorTest() {
    core.OnPrint = [this](const std::string& text) { printedBefore += text; };
    core.OnError = [this](const std::string& message, TLvCell*) { errorsBefore.push_back(message); };
    inspector.SetLispCore(&core);
  }

  // Handlers that a test wants the inspector to take over must be on the core before this call. A
  // null history is allowed.
  void Load(TLvHistoryList* history) {
    inspector.SetHistory(history);
    inspector.Loaded();
  }

  // Declared before the inspector and so destroyed after it: an inspector hands the former
  // handlers back to its core when it goes.
  TLvLispCore core;
  TLvLispInspector inspector;
  TLvHistoryLines lines;
  std::string printedBefore;
  std::vector<std::string> errorsBefore;
};

TEST_F(LispInspectorTest, PrintedOutputAccumulatesOnTheLastLine) {
  Load(&lines);
  EXPECT_EQ(inspector.HistorySize(), TLvLispInspector::kDefaultHistorySize);
  core.EvalText("(princ \"a\") (print 5) (terpri) (princ \"b\")", false);
  // Each piece gets a trailing space. The marker is a literal backslash and n, and stays in the
  // text here because no quote follows it.
  EXPECT_EQ(lines.Lines(), (Lines{"a \"5\"\\n \\n b "}));
  EXPECT_EQ(printedBefore, "a\"5\"\\n\\nb");  // the handler the core had still gets it all
}

TEST_F(LispInspectorTest, OutputEndingInMarkerAndQuoteMakesALineOfItsOwn) {
  Load(&lines);
  inspector.DoPrint("   ");
  inspector.DoPrint("first");  // replaces the blank last line
  inspector.DoPrint("x\\n\"");
  inspector.DoPrint("\"quoted\\N\"");
  // Nothing is left once the marker and quotes are gone, yet an empty line is still added.
  inspector.DoPrint("\"\\n\"");
  EXPECT_EQ(lines.Lines(), (Lines{"first ", "\"x\" ", "\"quoted ", ""}));
}

TEST_F(LispInspectorTest, TheHistoryKeepsAtMostHistorySizeLines) {
  Load(&lines);
  for (int i = 0; i < 1000; ++i) inspector.DoPrint(std::to_string(i) + "\\n\"");
  ASSERT_EQ(lines.Count(), 999);
  EXPECT_EQ(lines.Line(0), "\"1\" ");
  EXPECT_EQ(lines.Line(998), "\"999\" ");

  inspector.SetHistorySize(2);
  core.SetTraceEnabled(true);
  core.EvalText("(+ 1 2) (+ 3 4)", false);
  EXPECT_EQ(lines.Count(), 2);  // traced lines count too
}

TEST_F(LispInspectorTest, TracingWritesEachFormAndValueWithItsDepth) {
  std::vector<std::pair<std::string, int>> breaks;
  inspector.BreakPoint = [&](TLvCell* cell, int deep) { breaks.emplace_back(TLvCell::PrintString(cell), deep); };
  Load(&lines);
  core.EvalText("(+ 1 2)", false);
  EXPECT_EQ(lines.Count(), 0);  // not tracing
  core.SetTraceEnabled(true);
  core.EvalText("(setq x \"a\") (car nil)", false);
  // The nil result of the second form gets no "<-" line.
  EXPECT_EQ(lines.Lines(), (Lines{"001 ->      (SETQ X \"a\")", "001 <-      \"a\"", "001 ->      (CAR nil)"}));
  EXPECT_EQ(breaks, (std::vector<std::pair<std::string, int>>{{"(SETQ X \"a\")", 1}, {"(CAR nil)", 1}}));
}

TEST_F(LispInspectorTest, WithoutTracingTheSavedEvaluationHandlersAreNotCalled) {
  int before = 0;
  int after = 0;
  int completions = 0;
  // Set before Load, so that the inspector finds and saves them.
  core.BeforeEval = [&](TLvCell*) { ++before; };
  core.AfterEval = [&](TLvCell*) { ++after; };
  core.OnCompletion = [&](TLvCell*) { ++completions; };
  Load(&lines);
  TLvCell* form = core.EvalText("'(1)", false);
  inspector.DoBeforeEval(form);
  inspector.DoAfterEval(form);
  EXPECT_EQ(before + after + completions, 0);
  core.SetTraceEnabled(true);
  core.EvalText("1 2", false);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  // Completion is reported once for the whole text, not per form.
  EXPECT_EQ(completions, 1);
}

TEST_F(LispInspectorTest, WithoutAHistoryOutputAndErrorsStillReachTheFormerHandlers) {
  Load(nullptr);
  core.EvalText("(princ \"kept\") (undefined)", false);
  EXPECT_EQ(printedBefore, "kept");
  EXPECT_EQ(errorsBefore, (std::vector<std::string>{"Funzione (UNDEFINED) sconosciuta"}));
}

TEST_F(LispInspectorTest, TheFormerHandlersServeTheCoreOnceTheInspectorIsGone) {
  auto transient = std::make_unique<TLvLispInspector>();
  transient->SetLispCore(&core);
  transient->SetHistory(&lines);
  transient->Loaded();
  transient.reset();
  // With tracing on, an evaluation handler left behind would call into the destroyed inspector.
  core.SetTraceEnabled(true);
  core.EvalText("(princ \"after\")", false);
  EXPECT_EQ(printedBefore, "after");
  EXPECT_EQ(lines.Count(), 0);
}

TEST_F(LispInspectorTest, MemUsageCountsTheWorkingPoolsOnly) {
  Load(&lines);
  const std::int64_t start = inspector.MemUsage();
  EXPECT_EQ(start, CountWorkingCells(core.CMM()) * kCellStorageSize);
  for (int i = 0; i < 10; ++i) core.CMM().NewCell(TLvTag::Int);
  EXPECT_EQ(inspector.MemUsage(), start + 10 * kCellStorageSize);
  // Reader cells and registered type names leave the figure unchanged.
  for (int i = 0; i < 10; ++i) core.CMM().NewReaderCell(TLvTag::Int);
  core.CMM().RegisterTypeName("EXTRA", "", TLvTag::Int);
  EXPECT_EQ(inspector.MemUsage(), start + 10 * kCellStorageSize);

  // Without a core there is nothing to count.
  TLvLispInspector detached;
  EXPECT_EQ(detached.MemUsage(), 0);
}

}  // namespace
}  // namespace zo::test
