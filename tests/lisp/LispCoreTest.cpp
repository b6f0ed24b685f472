/*
 * Drives the interpreter's core the way a host does: texts go in through EvalText or the fixture's
 * Eval, and the tests check the cell that comes back, the warnings and printed text the fixture
 * collects, and the cell counts of the memory manager's pools. Clean-up runs at the start of the
 * next text, not at the end of the current one, so a test reads its counts before evaluating
 * anything else and often evaluates a plain "1" just to trigger a collection. The later tests
 * cover nested evaluation, host functions and the debugger's pause.
 */
#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMessageLoop.h"
#include "lisp/LvReader.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace zo::test {
namespace {

using LispCoreTest = LispTest;

// A null pointer means there was nothing to evaluate; a text stopped by an error answers
// SharedVoid() instead, so a host can tell the two apart.
TEST_F(LispCoreTest, ATextWithoutFormsGivesNone) {
  EXPECT_EQ(core.EvalText("", false), nullptr);
  EXPECT_EQ(core.EvalText("  ; just a comment\n", false), nullptr);
}

TEST_F(LispCoreTest, AnErrorEndsItsFormAndTheNextFormsRun) {
  EXPECT_EQ(Eval("(setq a 1) (undefined-function) (setq b 2)"), "2");
  EXPECT_EQ(warnings, std::vector<std::string>{"LispWarning(): Funzione (UNDEFINED-FUNCTION) sconosciuta"});
  EXPECT_EQ(Eval("a"), "1");
}

// Forms are evaluated as they are read: the first setq has taken effect by the time the unclosed
// list is met, and b is never bound. Unlike an evaluation error, a reader error leaves no point to
// resume from, so (setq c 3) after the oversized number does not run either.
TEST_F(LispCoreTest, AReaderErrorEndsTheText) {
  EXPECT_EQ(core.EvalText("(setq a 1) (setq b 2", false), TLvCell::SharedVoid());
  EXPECT_EQ(LastWarning(), "LispWarning(): Lista non terminata : ( setq b 2");
  EXPECT_EQ(Eval("a"), "1");
  EXPECT_EQ(Global("B"), nullptr);
  EXPECT_EQ(Eval("99999999999 (setq c 3)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): Range check error");
  EXPECT_EQ(Global("C"), nullptr);
}

// Only the latest warning is compared: the second "first" is dropped, while the last one is
// reported because "second" came in between.
TEST_F(LispCoreTest, AWarningRepeatsOnlyAfterAnotherOne) {
  core.SetContext("ON_ATTRIB_ONLYIF");
  core.Warning("first");
  core.Warning("first");
  core.Warning("second");
  core.Warning("first");
  EXPECT_EQ(warnings, (std::vector<std::string>{"LispWarning(ON_ATTRIB_ONLYIF): first",
                                                "LispWarning(ON_ATTRIB_ONLYIF): second",
                                                "LispWarning(ON_ATTRIB_ONLYIF): first"}));
  EXPECT_EQ(core.LastWarning(), "LispWarning(ON_ATTRIB_ONLYIF): first");
}

TEST_F(LispCoreTest, ErrorsAreReportedByKind) {
  // One throws a std::exception and the other a bare int. Both must stop inside EvalText and give
  // the same text, without the exception's own "library".
  core.RegisterFunction("FOREIGN", "", [](TLvCell*) -> TLvCell* { throw std::runtime_error("library"); });
  core.RegisterFunction("ODD", "", [](TLvCell*) -> TLvCell* { throw 42; });
  // A double ends near 1.8e308: 34 factors of 1e9 (1e306) still fit, a 35th overflows. The integer
  // cases step just past the largest 32-bit value, which is an error and neither wraps nor turns
  // into a real.
  const struct {
    const char* text;
    const char* reported;
  } cases[] = {
      {"(/ 1 0)", "Floating point division by zero"},
      {"(/ 0 0.0)", "Invalid floating point operation"},
      {"(* 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 "
       "1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9 1e9)",
       "Floating point overflow"},
      {"(+ 2147483647 1)", "Errore di eccezione"},
      {"(1+ 2147483647)", "Errore di eccezione"},
      {"(+)", "Errore Interno"},
      {"(foreign)", "Errore Interno"},
      {"(odd)", "Errore Interno"}};
  for (const auto& c : cases) {
    EXPECT_EQ(core.EvalText(c.text, false), TLvCell::SharedVoid()) << c.text;
    EXPECT_EQ(LastWarning(), std::string("LispWarning(): ") + c.reported) << c.text;
  }
}

// The handler gets the message without the "LispWarning(): " prefix. The cell is the call itself
// for an unknown function, the chain that starts at the top-level form for an arithmetic error,
// and nil when reading failed and there is no form to show.
TEST_F(LispCoreTest, OnErrorReceivesTheMessageAndTheCell) {
  std::vector<std::string> reported;
  core.OnError = [&](const std::string& message, TLvCell* cell) {
    reported.push_back(message + " | " + TLvCell::PrintString(cell));
  };
  core.EvalText("(undefined 1)", false);
  core.EvalText("(progn 1 (/ 1 0) 2)", false);
  core.EvalText("(+ 1", false);
  EXPECT_EQ(reported, (std::vector<std::string>{"Funzione (UNDEFINED 1) sconosciuta | (UNDEFINED 1)",
                                                "Floating point division by zero | ((PROGN 1 (/ 1 0) 2))",
                                                "Lista non terminata : ( + 1 | nil"}));

  core.OnError = [](const std::string&, TLvCell*) { throw std::runtime_error("handler failed"); };
  const std::size_t before = warnings.size();
  EXPECT_EQ(core.EvalText("(/ 2 0)", false), TLvCell::SharedVoid());
  EXPECT_EQ(warnings.size(), before) << "no warning when the handler raised";
}

// While tracing, a text that fails completes too, with a cell that prints as nil.
TEST_F(LispCoreTest, OnCompletionOnlyWhileTracing) {
  std::vector<std::string> completed;
  core.OnCompletion = [&](TLvCell* cell) { completed.push_back(TLvCell::PrintString(cell)); };
  core.EvalText("(+ 1 2)", false);
  EXPECT_TRUE(completed.empty());
  core.SetTraceEnabled(true);
  core.EvalText("(+ 1 2)", false);
  core.EvalText("(+ 1", false);
  EXPECT_EQ(completed, (std::vector<std::string>{"3", "nil"}));
}

TEST_F(LispCoreTest, PrintedOutputGoesToOnPrint) {
  core.EvalText("(princ \"a\") (print 5) (terpri) (princ (= 1 1)) (princ) (princ nil)", false);
  EXPECT_EQ(printed, "a\"5\"\\n\\nnil");
  core.OnPrint = nullptr;
  EXPECT_EQ(Eval("(princ \"unseen\")"), "nil");
}

// The host may use a result until it evaluates again. The count is taken from inside the second
// text, before that text makes temporary cells of its own; -1 would show that the function never
// ran.
TEST_F(LispCoreTest, TemporaryResultsLastUntilTheNextText) {
  TLvCellMemoryManager& cmm = core.CMM();
  int seen = -1;
  core.RegisterFunction("TEMPCOUNT", "", [&](TLvCell*) {
    seen = cmm.TempPool().Count();
    return nullptr;
  });
  TLvCell* list = core.EvalText("(list 1 2 3)", false);
  EXPECT_GT(cmm.TempPool().Count(), 3);
  EXPECT_EQ(TLvCell::PrintString(list), "(1 2 3)");
  core.EvalText("(tempcount)", false);
  EXPECT_EQ(seen, 0);
}

TEST_F(LispCoreTest, MuchGarbageInTheTopLevelIsCollectedAtTheNextText) {
  std::string numbers;
  for (int i = 0; i < 800; ++i) numbers += " " + std::to_string(i);
  core.EvalText("(setq l '(" + numbers + "))", false);
  TLvCellPool& globals = core.CMM().HeapLevel(0);
  const int live = globals.LiveCount();
  core.EvalText("(setq l 0)", false);
  // Each of the 800 elements takes two cells, one for the list and one for the number. LiveCount
  // still includes garbage until it is collected, hence the subtraction below; the 1 is the cell
  // added by (setq l 0).
  EXPECT_EQ(globals.GarbageCount(), 1600);
  core.EvalText("1", false);
  EXPECT_EQ(globals.GarbageCount(), 0);
  EXPECT_EQ(globals.LiveCount(), live - 1600 + 1);
}

TEST_F(LispCoreTest, MoreGarbageThanLiveCellsIsCollectedAtTheNextText) {
  // A string over a number cannot be written in place, so a new cell is bound and the old one
  // becomes garbage.
  core.EvalText("(setq s 1) (setq s \"x\")", false);
  TLvCellPool& globals = core.CMM().HeapLevel(0);
  const int live = globals.LiveCount();
  ASSERT_EQ(globals.GarbageCount(), 1);
  core.EvalText("1", false);
  EXPECT_EQ(globals.LiveCount(), live) << "one garbage cell is left for later";
  // Raises only the counter, to reach the threshold without making real garbage. The collection
  // then frees the single dead cell and sets the counter back to zero.
  globals.SetGarbageCount(live + 1);
  core.EvalText("1", false);
  EXPECT_EQ(globals.LiveCount(), live - 1);
  EXPECT_EQ(globals.GarbageCount(), 0);
}

TEST_F(LispCoreTest, ALargeReaderPoolIsEmptiedAtTheNextText) {
  std::string numbers;
  for (int i = 0; i < 3000; ++i) numbers += " " + std::to_string(i);
  core.EvalText("(list" + numbers + ")", false);
  TLvCellMemoryManager& cmm = core.CMM();
  EXPECT_GT(cmm.ReaderPool().LiveCount(), 5000);
  core.EvalText("(+ 1 2)", false);
  EXPECT_LT(cmm.ReaderPool().LiveCount(), 10);
  // The pool is emptied before the new text is read, so the one form cached is (+ 1 2).
  EXPECT_EQ(cmm.CachedFormCount(), 1);
}

TEST_F(LispCoreTest, AFullResetEmptiesTheReaderAndCollects) {
  core.EvalText("(setq s 1) (setq s \"x\") (list 1 2)", false);
  TLvCellMemoryManager& cmm = core.CMM();
  EXPECT_EQ(cmm.HeapLevel(0).GarbageCount(), 1);
  EXPECT_EQ(Eval("s"), "\"x\"");
  core.EvalText("", true);
  EXPECT_EQ(cmm.HeapLevel(0).GarbageCount(), 0);
  EXPECT_EQ(cmm.CachedFormCount(), 0);
  EXPECT_EQ(cmm.ReaderPool().LiveCount(), 0);
  // A global must not point into the reader's cells, or its value would be lost with them.
  EXPECT_EQ(Eval("s"), "\"x\"");
}

// The inner text sees the caller's a, giving (5 8), and its error ends only itself, so f still
// builds its list. Resetting the temporary pool there would destroy the (1 2) already made for the
// outer list.
TEST_F(LispCoreTest, ANestedEvaluationResetsNothingAndClosesOnlyItsLevels) {
  core.RegisterFunction("NESTED", "", [this](TLvCell* arguments) {
    return core.EvalText(TLvCell::AsText(TLvCell::Eval(TLvCell::Car(arguments))), false);
  });
  EXPECT_EQ(Eval("(defun f (a) (list (list 1 2) (nested \"(list a 8)\") (nested \"(undefined)\") a)) (f 5)"),
            "((1 2) (5 8) nil 5)");
  EXPECT_EQ(LastWarning(), "LispWarning(): Funzione (UNDEFINED) sconosciuta");
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);

  core.RegisterFunction("LOADTEXT", "", [this](TLvCell* arguments) {
    return core.EvalTextNested(TLvCell::AsText(TLvCell::Eval(TLvCell::Car(arguments))));
  });
  EXPECT_EQ(Eval("(defun g (b) (loadtext \"(setq copy b)\") b) (g 3) copy"), "3");
}

TEST_F(LispCoreTest, EvalFormsEvaluatesAChainFromTheReader) {
  std::string_view text = "(setq x 2) (* x 3)";
  TLvCell* chain = ReadList(core.CMM(), text);
  EXPECT_EQ(TLvCell::PrintString(core.EvalForms(chain)), "6");
  EXPECT_EQ(core.EvaluationDepth(), 0);
}

// A host function evaluates its own arguments if it needs their values. Its name is found whatever
// the case, and a call without arguments passes nil.
TEST_F(LispCoreTest, HostFunctionsReceiveTheirArgumentsUnevaluated) {
  core.RegisterFunction("Show", "(show args)", [this](TLvCell* arguments) {
    TLvCell* text = core.CMM().NewTempCell(TLvTag::Str);
    text->SetStr(TLvCell::PrintString(arguments));
    return text;
  });
  EXPECT_EQ(Eval("(show (+ 1 2) x \"s\")"), "\"((+ 1 2) X \"s\")\"");
  EXPECT_EQ(Eval("(SHOW)"), "\"nil\"");
  EXPECT_EQ(core.CMM().FindSymbol("show", TagBit(TLvTag::External))->Help(), "(show args)");
}

// A function defined twice in a context is listed once, and one defined under an empty context is
// not listed.
TEST_F(LispCoreTest, DefinitionsRecordTheContext) {
  core.SetContext("RULES");
  core.EvalText("(defun f () 1) (defun f () 2)", false);
  core.SetContext("");
  core.EvalText("(defun g () 1)", false);
  EXPECT_EQ(core.Definitions(), std::vector<std::string>{"F RULES"});
}

// Runs one message per call. The message leaves the queue before it runs, because it may post
// others or call ProcessMessages again from within a pause. Throwing on an empty queue turns an
// endless wait into a failed test.
class QueueCoreLoop : public TLvMessageLoop {
 public:
  void Post(std::function<void()> message) override { queue.push_back(std::move(message)); }
  void ProcessMessages() override {
    if (queue.empty()) throw std::logic_error("the pause would wait forever");
    const auto message = std::move(queue.front());
    queue.pop_front();
    message();
  }
  std::deque<std::function<void()>> queue;
};

TEST_F(LispCoreTest, TheDebuggerPauseRunsBetweenItsMessagesWithCollectionSuspended) {
  QueueCoreLoop loop;
  core.SetMessageLoop(&loop);
  std::vector<std::string> states;
  core.OnDebug = [&](TLvDebugState state) {
    if (state == TLvDebugState::dsDebugStarted) {
      states.push_back("started");
      EXPECT_TRUE(core.Debugging());
      EXPECT_TRUE(TLvCellMemoryManager::CollectionSuspended());
      core.EvalText("(setq s 1) (setq s \"x\") (gc)", false);
      EXPECT_EQ(core.CMM().HeapLevel(0).GarbageCount(), 1) << "nothing is collected during the pause";
      core.PostDebugMessage(kDebugStopMessage);
    } else {
      states.push_back("stopped");
    }
  };
  core.PostDebugMessage(kDebugStartMessage);
  // The first start opens the pause, which processes messages itself: it takes this second start,
  // ignored because a pause is already on, and then the stop posted by OnDebug. One
  // ProcessMessages call therefore empties the queue.
  core.PostDebugMessage(kDebugStartMessage);
  ASSERT_EQ(loop.queue.size(), 2U);
  loop.ProcessMessages();
  EXPECT_EQ(states, (std::vector<std::string>{"started", "stopped"})) << "one pause only";
  EXPECT_FALSE(core.Debugging());
  EXPECT_FALSE(TLvCellMemoryManager::CollectionSuspended());
  EXPECT_TRUE(loop.queue.empty());
}

// The loop outlives the core, so the queued message must notice that its core is gone. If it began
// a pause, the empty queue would throw.
TEST_F(LispCoreTest, AMessagePostedToACoreThatIsGoneDoesNothing) {
  QueueCoreLoop loop;
  {
    TLvLispCore transient;
    transient.SetMessageLoop(&loop);
    transient.PostDebugMessage(kDebugStartMessage);
  }
  loop.ProcessMessages();
  EXPECT_FALSE(TLvCellMemoryManager::CollectionSuspended());
}

}  // namespace
}  // namespace zo::test
