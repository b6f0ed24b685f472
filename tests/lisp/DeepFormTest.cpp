// A form nested deeper than any stack holds: every walk of it (reading,
// printing, evaluating, compiling, copying, comparing, freeing) either
// answers or ends in the interpreter's error, and the core goes on working.
// The forms are built cell by cell, so no walk limits their depth.

#include "LispTestFixture.h"

#include "lisp/LvCellMemoryManager.h"

#include <string>

namespace zo::test {
namespace {

constexpr int kDepth = 200000;

class DeepFormTest : public LispTest {
 protected:
  // (head (head ... (head x))), kDepth calls deep, in temporary cells.
  TLvCell* NestedCalls(std::string_view head) {
    TLvCellMemoryManager& cmm = core.CMM();
    TLvCell* x = cmm.NewTempCell(TLvTag::Sym);
    x->SetName("x");
    return Nested(cmm.FindSymbol(head, TagBit(TLvTag::Builtin)), x);
  }

  // ((((1)))), kDepth lists deep, in temporary cells.
  TLvCell* NestedLists() {
    TLvCell* one = core.CMM().NewTempCell(TLvTag::Int);
    one->SetInt(1);
    return Nested(nullptr, one);
  }

  // Each level a list of the head, when there is one, and the level below.
  TLvCell* Nested(TLvCell* head, TLvCell* bottom) {
    TLvCellMemoryManager& cmm = core.CMM();
    TLvCell* form = bottom;
    for (int i = 0; i < kDepth; ++i) {
      TLvCell* list = cmm.NewTempCell(TLvTag::List);
      TLvCell* last = list;
      if (head != nullptr) {
        list->SetCar(head);
        last = cmm.NewTempCell(TLvTag::ListChain);
        list->SetCdr(last);
      }
      last->SetCar(form);
      form = list;
    }
    return form;
  }

  // Binds LISTS to NestedLists() and FORM to NestedCalls("car"): made
  // after the evaluation that makes the globals, which drops temporaries.
  void BindDeepGlobals() {
    Eval("(setq lists 0 form 0)");
    TLvCellMemoryManager& cmm = core.CMM();
    cmm.FindSymbol("LISTS", TagBit(TLvTag::Sym))->SetValue(NestedLists());
    cmm.FindSymbol("FORM", TagBit(TLvTag::Sym))->SetValue(NestedCalls("car"));
  }

  // (defun deep (x) <nested form>).
  void DefineNested(std::string_view head) {
    TLvCellMemoryManager& cmm = core.CMM();
    TLvCell* parameter = cmm.NewTempCell(TLvTag::Sym);
    parameter->SetName("x");
    TLvCell* parameters = cmm.NewTempCell(TLvTag::List);
    parameters->SetCar(parameter);
    TLvCell* body = cmm.NewTempCell(TLvTag::List);
    body->SetCar(NestedCalls(head));
    cmm.DefineFunction("DEEP", "", parameters, body);
  }

  // The text's answer, or its error; either way the core works on.
  std::string Outcome(const std::string& text) {
    core.Warning("next text");  // a warning like the last one would not be written
    warnings.clear();
    const TLvCell* result = core.EvalText(text, false);
    const std::string outcome = result == TLvCell::SharedVoid() ? LastWarning() : TLvCell::PrintString(result);
    EXPECT_EQ(core.CMM().HeapLevelCount(), 1) << text;
    EXPECT_EQ(Eval("(+ 1 1)"), "2") << "after " << text;
    return outcome;
  }
};

constexpr const char* kStackError = "LispWarning(): Errore di eccezione";

// Printed, each level adds a pair of parentheses around the 1 at the bottom.
const std::string kPrintedLength = std::to_string(2 * kDepth + 1);

TEST_F(DeepFormTest, EveryWalkOfADeepValueAnswersOrEndsInTheInterpretersError) {
  BindDeepGlobals();
  const struct {
    const char* walk;
    const char* text;
    std::string outcome;
  } cases[] = {
      {"printer", "(strlen (strcat lists))", kPrintedLength},
      {"copy", "(setq copied lists) (strlen (strcat copied))", kPrintedLength},
      {"reader", "(read (strcat lists))", kStackError},
      {"evaluator", "(eval form)", kStackError},
      {"equality", "(equal lists copied)", kStackError},
      {"free", "(setq lists nil copied nil form nil) (gc) \"freed\"", "\"freed\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.text), c.outcome) << c.walk;
}

// Nested applied built-ins (car), built-ins applied as their callers'
// arguments are built (strcat) and compiled forms (not): the compiler gives
// the function up and the interpreter reports the depth.
TEST_F(DeepFormTest, AFunctionNestedDeeperThanTheStackIsReportedNotCompiledToACrash) {
  for (const char* head : {"car", "strcat", "not"}) {
    DefineNested(head);
    EXPECT_EQ(Outcome("(deep 1)"), kStackError) << head;
    EXPECT_EQ(Outcome("(deep \"a\")"), kStackError) << head << ", called again";
  }
}

}  // namespace
}  // namespace zo::test
