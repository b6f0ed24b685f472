// A function reference remembers the function its name found until the
// function pool changes; every change that could alter the answer must make
// the next call look the name up again.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvReader.h"

#include <string>

namespace zo::test {
namespace {

class FunctionReferenceTest : public LispTest {
 protected:
  // Evaluates the same form (read once, so its function references are the
  // same cells) several times.
  std::string EvalRepeatedly(std::string_view text, int times = 3) {
    std::string result;
    for (int i = 0; i < times; ++i) result = Eval(text);
    return result;
  }
};

TEST_F(FunctionReferenceTest, ARedefinitionReachesReferencesThatFoundTheOldFunction) {
  core.EvalText("(defun f () 1) (defun g () (f))", false);
  EXPECT_EQ(EvalRepeatedly("(g)"), "1");
  core.EvalText("(defun f () 2)", false);
  EXPECT_EQ(EvalRepeatedly("(g)"), "2") << "g's body refers to f by a reference made before";
  core.EvalText("(defun f (a) a)", false);
  EXPECT_EQ(Eval("(g)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): F:numero di argomenti errato");
}

TEST_F(FunctionReferenceTest, AFormBuiltByTheHostFollowsRedefinitions) {
  TLvCellMemoryManager& cmm = core.CMM();
  core.EvalText("(defun f () 1)", false);
  const TLvCell* read = core.EvalText("'f", false);
  TLvCell* body = core.EvalText("'(2)", false);
  // (f) in the temporary pool, as a host builds a form.
  TLvCell* head = cmm.NewTempCell(TLvTag::Nil);
  CopyCell(&cmm, read, head);
  ASSERT_EQ(head->Tag(), TLvTag::FunctionRef);
  TLvCell* form = cmm.NewTempCell(TLvTag::List);
  form->SetCar(head);
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(form)), "1");
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(form)), "1");
  cmm.DefineFunction("F", "", nullptr, body);
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(form)), "2");
}

TEST_F(FunctionReferenceTest, AnAliasMadeBySetqFollowsItsNewDefinition) {
  core.EvalText("(defun one () 1) (defun two () 2) (setq alias one) (defun call () (alias))", false);
  EXPECT_EQ(EvalRepeatedly("(call)"), "1");
  core.EvalText("(setq alias two)", false);
  EXPECT_EQ(EvalRepeatedly("(call)"), "2");
  core.EvalText("(defun two () 3)", false);
  EXPECT_EQ(Eval("(call)"), "2") << "the alias holds a copy of the body";
}

TEST_F(FunctionReferenceTest, ReferencesStayRightAcrossNestedLevelsCollectionsAndResets) {
  core.EvalText("(defun leaf (n) (* n 10))"
                "(defun mid (n) (+ (leaf n) 1))"
                "(defun top (n) (list (mid n) (leaf n)))",
                false);
  EXPECT_EQ(EvalRepeatedly("(top 2)"), "(21 20)");
  core.EvalText("(gc)", false);
  EXPECT_EQ(Eval("(top 2)"), "(21 20)");
  core.EvalText("(setq x 1)", true);  // a full reset empties the reader pool
  EXPECT_EQ(Eval("(top 3)"), "(31 30)");
  EXPECT_EQ(Eval("(defun leaf (n) n) (top 3)"), "(4 3)");
  EXPECT_EQ(core.CMM().HeapLevelCount(), 1);
}

TEST_F(FunctionReferenceTest, AFunctionFreedByTheHostIsUnknownToReferencesThatFoundIt) {
  core.EvalText("(defun f () 1) (defun g () (f))", false);
  EXPECT_EQ(EvalRepeatedly("(g)"), "1");
  TLvCell* function = core.CMM().FindSymbol("f", TagBit(TLvTag::Function));
  core.CMM().FreeCellAnywhere(function);
  EXPECT_EQ(Eval("(g)"), "nil");
  EXPECT_EQ(LastWarning(), "LispWarning(): Funzione F sconosciuta");
}

TEST_F(FunctionReferenceTest, RenamingAReferenceMakesItFindItsNewName) {
  core.EvalText("(defun f () 1) (defun g () 2)", false);
  std::string_view text = "(f)";
  TLvCell* form = ReadList(core.CMM(), text);
  TLvCell* call = TLvCell::Car(form);
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(call)), "1");
  TLvCell::Car(call)->SetName("G");
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(call)), "2");
}

}  // namespace
}  // namespace zo::test
