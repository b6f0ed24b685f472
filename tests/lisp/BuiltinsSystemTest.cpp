/*
 * Exercises the built-ins that act outside the value they return: printing, cell accounting and
 * the debugger's pause. Printed evaluates one rule text and hands back what the print event
 * collected, while the returned values are checked separately through ExpectAll. The debug test
 * gives the core a message loop that only queues, so a requested pause begins when the test drains
 * the queue and not inside the evaluation that asked for it.
 */
#include "BuiltinCases.h"

#include "lisp/LvBuiltin.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvMemoryUsage.h"
#include "lisp/LvMessageLoop.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zo::test {
namespace {

class BuiltinsSystemTest : public BuiltinCases {
 protected:
  // What one rule text passes to the print event.
  std::string Printed(const std::string& text) {
    // Cleared first, so that output of an earlier text cannot pass for this one's.
    printed.clear();
    core.EvalText(text, false);
    return printed;
  }
};

// The marker is the two characters backslash and n, not a line break. PRINT puts quotes around
// numbers as well, WRITE-LINE quotes strings only, and WRITE-CHAR takes the first character of the
// printed form, so 42 gives 4. The result of a comparison prints nothing, whether true or false.
TEST_F(BuiltinsSystemTest, PrintBuiltinsPassTextsWithTheLineEndMarker) {
  const struct {
    const char* text;
    const char* output;
  } cases[] = {{"(princ \"a\")", "a"},
               {"(princ 'abc)", "ABC"},
               {"(princ)", ""},
               {"(print \"a\")", "\"a\"\\n"},
               {"(print 5)", "\"5\"\\n"},
               {"(terpri)", "\\n"},
               {"(write-line \"a\")", "\"a\""},
               {"(write-line 2.5)", "2.5"},
               {"(write-char \"xyz\")", "x"},
               {"(write-char \"\")", ""},
               {"(write-char 42)", "4"},
               // Small integer results are cells shared by every core: printed all the same.
               {"(princ (+ 1 2))", "3"},
               {"(print (1- 7))", "\"6\"\\n"},
               {"(write-line (- 3 9))", "-6"},
               {"(write-char (+ 40 2))", "4"},
               {"(defun f (n) (+ n 1)) (princ (f 2))", "3"},
               {"(princ (= 1 1))", ""},
               {"(print (= 1 2))", ""},
               {"(write-line (= 1 1))", ""},
               {"(ver)", "Zo rule interpreter, release 2.0\\nZo configurator\\n"}};
  for (const auto& c : cases) EXPECT_EQ(Printed(c.text), c.output) << c.text;
  ExpectAll({{"(princ \"a\")", "nil", ""},
             {"(write-line \"a\")", "\"a\"", ""},
             {"(write-char \"xyz\")", "\"xyz\"", ""},
             {"(ver)", "nil", ""},
             {"(write-line)", "nil", "WRITE-LINE:numero di argomenti errato : \"nil\""}});
  // The printed form of this result is nil too, so only the tag shows that it is Void.
  EXPECT_EQ(core.EvalText("(princ 1)", false)->Tag(), TLvTag::Void);
}

TEST_F(BuiltinsSystemTest, MemCountsEveryCellOfEveryPool) {
  const TLvCell* figures = core.EvalText("(mem 0)", false);
  // Asserted, because the next lines take both elements out of the list.
  ASSERT_EQ(ListLength(figures), 2);
  const std::int32_t cells = TLvCell::Car(figures)->IntValue();
  EXPECT_EQ(cells + 4, CountAllCells(core.CMM()));  // all but the four cells of the result list
  EXPECT_EQ(TLvCell::Car(TLvCell::Cdr(figures))->IntValue(), cells * kCellStorageSize);
  EXPECT_GT(cells, static_cast<std::int32_t>(CoreBuiltins().size()));

  core.EvalText("(setq numbers '(1 2 3 4 5 6 7 8 9 10))", false);
  EXPECT_GT(TLvCell::Car(core.EvalText("(mem 0)", false))->IntValue(), cells + 10);

  EXPECT_EQ(Printed("(mem 'anything)"), "");
  EXPECT_EQ(Eval("(mem)"), "nil");
  // Counted after a first (mem) has run, so that the second one starts from the state the same
  // text left behind.
  const std::int64_t now = CountAllCells(core.CMM());
  EXPECT_EQ(Printed("(mem)"),
            std::to_string(now) + " celle, " + std::to_string(now * kCellStorageSize) + " bytes.");
}

// Messages run when the test says so, as a host runs them from its event loop.
class QueueLoop : public TLvMessageLoop {
 public:
  void Post(std::function<void()> message) override { pending.push_back(std::move(message)); }
  void ProcessMessages() override {
    // The queue is tested anew on each pass, so messages posted by a running message are handled
    // in the same call.
    while (!pending.empty()) {
      // Moved out and popped before it runs: a message that calls ProcessMessages again must not
      // find itself at the front.
      std::function<void()> message = std::move(pending.front());
      pending.pop_front();
      message();
    }
  }
  std::deque<std::function<void()>> pending;
};

TEST_F(BuiltinsSystemTest, DebugStartAndStopRequestThePauseThroughMessages) {
  QueueLoop loop;
  core.SetMessageLoop(&loop);
  std::vector<TLvDebugState> states;
  std::vector<std::string> insidePause;
  core.OnDebug = [&](TLvDebugState state) {
    states.push_back(state);
    if (state != TLvDebugState::dsDebugStarted) return;
    // What a debugger window does during the pause.
    core.EvalText("(setq a \"x\") (setq a 1)", false);
    // Rebinding a from a string to an integer leaves one garbage cell, which gives the (gc) below
    // something it could collect.
    ASSERT_EQ(core.CMM().HeapLevel(0).GarbageCount(), 1);
    insidePause.push_back(Eval("(gc)"));
    EXPECT_EQ(core.CMM().HeapLevel(0).GarbageCount(), 1);  // no collection while debugging
    insidePause.push_back(Eval("(DebugStop)"));
  };

  EXPECT_EQ(Eval("(list (DebugStart) (DebugStart))"), "(1 1)");
  EXPECT_FALSE(core.Debugging());
  EXPECT_EQ(loop.pending.size(), 2u);  // not yet debugging: both calls post
  EXPECT_EQ(Eval("(DebugStop)"), "1");
  EXPECT_EQ(loop.pending.size(), 2u);  // not debugging: nothing to stop

  loop.ProcessMessages();
  // Two start requests were queued, yet one started and stopped pair is expected: the second must
  // not open another pause.
  EXPECT_EQ(states, (std::vector<TLvDebugState>{TLvDebugState::dsDebugStarted, TLvDebugState::dsDebugStopped}));
  EXPECT_EQ(insidePause, (std::vector<std::string>{"nil", "1"}));
  EXPECT_FALSE(core.Debugging());
  // The loop is local to this test, so the core must let go of its address before it is destroyed.
  core.SetMessageLoop(nullptr);
}

}  // namespace
}  // namespace zo::test
