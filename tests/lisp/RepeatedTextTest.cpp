// A text evaluated again is cut into the same forms without being read
// token by token; everything it does must stay as on its first evaluation.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"

#include <string>

namespace zo::test {
namespace {

using RepeatedTextTest = LispTest;

TEST_F(RepeatedTextTest, EveryFormRunsAgainInOrder) {
  const std::string text = "(setq n (1+ n)) (princ n) 'x (defun f () n) (f)";
  core.EvalText("(setq n 0)", false);
  // The counter is set to 0 outside the repeated text, so a form skipped or run twice in any round
  // would make n differ from the round number.
  for (int round = 1; round <= 3; ++round) {
    printed.clear();
    EXPECT_EQ(Eval(text), std::to_string(round)) << "the definition inside empties the reader cache";
    EXPECT_EQ(printed, std::to_string(round));
  }
}

TEST_F(RepeatedTextTest, ATextWithAReaderErrorFailsEveryTime) {
  core.EvalText("(setq n 0)", false);
  for (int round = 1; round <= 2; ++round) {
    // The forms are run as they are read: n goes up by one before the unclosed princ fails, so it
    // equals the round number, 1 and then 2.
    EXPECT_EQ(core.EvalText("(setq n (1+ n)) (princ", false), TLvCell::SharedVoid());
    EXPECT_EQ(core.LastWarning(), "LispWarning(): Lista non terminata : ( princ");
    EXPECT_EQ(Eval("n"), std::to_string(round)) << "the form before the error ran";
  }
  EXPECT_EQ(warnings.size(), 1u) << "a warning that repeats the last one is passed on once";
}

TEST_F(RepeatedTextTest, TheSameFormsAreReadWhateverTheCache) {
  const std::string text = "(setq a 1) ; a comment\n(setq b \"t x\") '(a b) (list a b)";
  const std::string first = Eval(text);
  EXPECT_EQ(Eval(text), first);
  core.CMM().SetCacheEnabled(false);
  EXPECT_EQ(Eval(text), first);
  core.CMM().SetCacheEnabled(true);
  // The text assigns a and b itself before reading them, so its answer needs nothing that was in
  // the heaps before.
  core.ClearHeaps();
  EXPECT_EQ(Eval(text), first);
  EXPECT_EQ(first, "(1 \"t x\")");
}

}  // namespace
}  // namespace zo::test
