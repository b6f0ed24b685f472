#include "LispTestFixture.h"

#include "lisp/LispError.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvListBuilder.h"

#include <vector>

namespace zo::test {
namespace {

class MemoryManagerTest : public LispTest {
 protected:
  TLvCellMemoryManager& cmm = core.CMM();
};

constexpr TLvTypeSet kReaderFlags = TypeSet(TLvTag::Sym, TLvTag::Ref, TLvTag::Builtin, TLvTag::External,
                                            TLvTag::Command, TLvTag::Function, TLvTag::Type);

TEST_F(MemoryManagerTest, NumbersNilAndTAreNeverSymbols) {
  for (const char* name : {"1+", "1-", "+", "-", "Car"})
    EXPECT_NE(cmm.FindSymbol(name, kReaderFlags), nullptr) << name;
  TLvCell* tricky = cmm.NewGlobalCell(TLvTag::Sym);
  tricky->SetName("-x");
  for (const char* name : {"1x", "+5", "-x", "nil", "T", "t", ""})
    EXPECT_EQ(cmm.FindSymbol(name, kReaderFlags), nullptr) << name;
}

TEST_F(MemoryManagerTest, DollarNamesAlwaysMeanTheGlobal) {
  EXPECT_EQ(Eval("(setq conf_error$ 1)"
                 "(defun f (conf_error$) (setq conf_error$ (+ conf_error$ 10)) conf_error$)"
                 "(f 2)"),
            "11");
  EXPECT_EQ(Eval("conf_error$"), "11");
}

TEST_F(MemoryManagerTest, DynamicScopeFindsTheInnermostBinding) {
  EXPECT_EQ(Eval("(setq a 1)"
                 "(defun inner () a)"
                 "(defun outer (a) (inner))"
                 "(list (outer 2) (inner))"),
            "(2 1)");
}

TEST_F(MemoryManagerTest, AnIndexEntryOfAnotherKindYieldsNothingOnce) {
  TLvCell* symbol = cmm.FindOrCreateGlobal("X", TLvTag::Sym, true);
  symbol->SetValue(TLvCell::SharedTrue());
  TLvCell* reference = cmm.NewGlobalCell(TLvTag::Ref);
  reference->SetName("X");

  EXPECT_EQ(cmm.FindSymbol("x", TypeSet(TLvTag::Sym, TLvTag::Ref)), reference)
      << "the scan runs from the last slot";
  EXPECT_EQ(cmm.HeapLevel(0).FindName("X"), reference) << "and indexes what it found";
  EXPECT_EQ(cmm.FindSymbol("x", TagBit(TLvTag::Sym)), nullptr) << "the indexed REF does not count";
  EXPECT_EQ(cmm.HeapLevel(0).FindName("x"), nullptr) << "and its entry is gone";
  EXPECT_EQ(cmm.FindSymbol("x", TagBit(TLvTag::Sym)), symbol) << "the next lookup scans again";
}

// Strings are freed without a look at the index: one found by its text by
// a lookup of any kind must not be entered there.
TEST_F(MemoryManagerTest, AStringFoundByItsTextIsNeverIndexed) {
  TLvCell* text = cmm.NewGlobalCell(TLvTag::Str);
  text->SetStr("zz");
  EXPECT_EQ(cmm.FindSymbol("zz", kAnyTag), text);
  EXPECT_EQ(cmm.HeapLevel(0).FindName("zz"), nullptr);
  TLvCell* freed = text;
  cmm.HeapLevel(0).FreeCell(freed);
  EXPECT_EQ(cmm.FindSymbol("zz", kAnyTag), nullptr);
}

TEST_F(MemoryManagerTest, ASymbolInsideAValueIsNeverTakenForTheVariable) {
  core.EvalText("(setq x 5) (setq l (list 'x))", false);
  cmm.HeapLevel(0).RemoveName("X");  // the next lookup scans, meeting the copy in L's value first
  EXPECT_EQ(Eval("x"), "5");
  EXPECT_EQ(Eval("(= 5 (car l))"), "T") << "a copy of a symbol reads the variable's current value";
  EXPECT_EQ(Eval("(setq x 6) (= 6 (car l))"), "T");
}

TEST_F(MemoryManagerTest, RedefiningAFunctionFreesItsOldDefinition) {
  core.EvalText("(defun f () (list 1 2 3))", false);
  const int live = cmm.FunctionPool().LiveCount();
  for (int i = 0; i < 10; ++i) core.EvalText("(defun f () (list 1 2 3))", false);
  EXPECT_EQ(cmm.FunctionPool().LiveCount(), live);
}

TEST_F(MemoryManagerTest, ReferencesToDifferentValuesNeverCompareEqual) {
  // The old value's storage may be reused for the new one; the references stay apart.
  EXPECT_EQ(Eval("(setq x \"a\") (setq p 'x) (setq x 1) (gc) (setq x \"b\") (setq q 'x) (= p q)"), "nil");
  EXPECT_EQ(Eval("(setq r 'x) (= q r)"), "T");
}

// Freeing a function's body drops the index entries of the names its cells
// bear, such as another function it calls; that function is then found by
// a scan of the pool, whichever way it got its name. A lookup of a name no
// function bore skips the scan.
TEST_F(MemoryManagerTest, AFunctionIsFoundAfterAFreedBodyDroppedItsIndexEntry) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"(defun f (x) (* x 3)) (defun g () (f 1)) (defun g () 2) (f 5)", "15"},
      {"(defun f (x) (* x 3)) (setq h f) (defun g () (h 1)) (defun g () 2) (h 5)", "15"},
      {"(lambda (x) (* x 4)) (defun g () (lambdaref 1)) (defun g () 2) (lambdaref 5)", "20"},
      // A quoted lambda's function taken back after another took the name.
      {"(defun tw (n) (car (mapcar '(lambda (x) (* x 2)) (list n))))"
       " (defun th (n) (car (mapcar '(lambda (x) (* x 3)) (list n)))) (list (tw 1) (th 1) (tw 1))"
       " (defun g () (lambdaref 1)) (defun g () 2) (lambdaref 5)",
       "10"},
  };
  for (const auto& c : cases) {
    TLvLispCore fresh;
    EXPECT_EQ(TLvCell::PrintString(fresh.EvalText(c.text, false)), c.result) << c.text;
  }
}

TEST_F(MemoryManagerTest, AFailedFunctionLookupIsRemembered) {
  const TLvTypeSet functions = TagBit(TLvTag::Function);
  core.EvalText("(defun other () 1)", false);  // an empty pool answers without remembering
  EXPECT_EQ(cmm.FindSymbol("later", functions), nullptr);
  TLvCell* bypass = cmm.NewFunctionCell(TLvTag::Function);
  bypass->SetName("LATER");
  EXPECT_EQ(cmm.FindSymbol("later", functions), nullptr) << "answered from the list of names not found";

  TLvCell* defined = cmm.DefineFunction("later", "", nullptr, nullptr);
  EXPECT_EQ(cmm.FindSymbol("later", functions), defined);
}

// Compiled bodies and function references are dropped whenever the function
// pool's stamp moves, so a lookup, which changes no answer, must leave it.
TEST_F(MemoryManagerTest, OnlyChangingAFunctionRenewsTheFunctionPoolsStamp) {
  core.EvalText("(defun f (n) (+ n 1)) (setq x 1)", false);
  const std::uint64_t stamp = cmm.FunctionPool().Stamp();
  for (const char* name : {"f", "x", "unknown", "unknown", "car"})
    cmm.FindSymbol(name, kReaderFlags);
  core.EvalText("(f x) (setq x (f 2)) (boundp 'unknown)", false);
  EXPECT_EQ(cmm.FunctionPool().Stamp(), stamp);

  core.EvalText("(defun g () 1)", false);
  EXPECT_NE(cmm.FunctionPool().Stamp(), stamp);
}

TEST_F(MemoryManagerTest, ClosingTheGlobalLevelIsAnError) {
  core.EvalText("", false);  // makes the core current
  try {
    cmm.PopHeap();
    FAIL();
  } catch (const ELispError& error) {
    EXPECT_STREQ(error.what(), "Errore PopHeap su CMM.");
  }
  EXPECT_EQ(LastWarning(), "LispWarning(): Errore PopHeap su CMM.");
  EXPECT_EQ(cmm.HeapLevelCount(), 1);
}

TEST_F(MemoryManagerTest, AReboundListValueIsMarkedWholeAndCollected) {
  core.EvalText("(setq l '(1 2 3))", false);
  TLvCellPool& globals = cmm.HeapLevel(0);
  const int live = globals.LiveCount();
  const int garbage = globals.GarbageCount();
  core.EvalText("(setq l 5)", false);
  EXPECT_EQ(globals.GarbageCount(), garbage + 6) << "head, two chain cells and three elements";

  cmm.Collect();
  EXPECT_EQ(globals.GarbageCount(), 0);
  EXPECT_EQ(globals.LiveCount(), live - 6 + 1);
  for (int slot = 0; slot < globals.Count(); ++slot) EXPECT_NE(globals.CellAt(slot), nullptr) << slot;
  EXPECT_EQ(Eval("l"), "5");
}

// A temporary list whose links all hold one list (1 2), counted as held by
// each of them, as answers of host functions that share their lists say.
// A count holds 65,535 holders beyond the first; past that, a list of its
// own is made.
TLvCell* ListOfOneSharedList(TLvCellMemoryManager& cmm, int links) {
  const auto pair = [&cmm] {
    TLvListBuilder list(cmm);
    for (const int value : {1, 2}) {
      TLvCell* number = cmm.NewTempCell(TLvTag::Int);
      number->SetInt(value);
      list.AppendCell(number);
    }
    return list.List();
  };
  TLvListBuilder list(cmm);
  TLvCell* shared = pair();
  list.AppendCell(shared);
  for (int link = 1; link < links; ++link) {
    if (!shared->AddOwner()) shared = pair();
    list.AppendCell(shared);
  }
  return list.List();
}

TEST_F(MemoryManagerTest, AVariableKeepsOnceTheListsATemporaryValueSharesAndLetsThemGoWithIt) {
  constexpr int kLinks = 70000;
  TLvCellPool& globals = cmm.HeapLevel(0);
  TLvCell* symbol = cmm.FindOrCreateGlobal("KEPT", TLvTag::Sym, true);
  const int live = globals.LiveCount();
  TLvCell* value = ListOfOneSharedList(cmm, kLinks);
  symbol->SetValue(value);
  // The links, and two lists of two links and two numbers: the second once
  // the first's count is full.
  EXPECT_EQ(globals.LiveCount(), live + kLinks + 8);
  const TLvCell* kept = symbol->Value();
  EXPECT_EQ(TLvCell::Car(kept), TLvCell::Car(TLvCell::Cdr(kept)));
  EXPECT_FALSE(const_cast<TLvCell*>(kept)->AddOwner()) << "only temporaries count their holders this way";
  EXPECT_EQ(Eval("(list (length kept) (car kept) (last kept) (nth 65536 kept))"), "(70000 (1 2) (1 2) (1 2))");

  Eval("(setq kept 0)");
  cmm.Collect();
  EXPECT_EQ(globals.LiveCount(), live + 1) << "the number";
  EXPECT_TRUE(warnings.empty()) << LastWarning();
}

TEST_F(MemoryManagerTest, CollectionKeepsAVariablesVoidValue) {
  EXPECT_EQ(Eval("(setq v (princ \"x\")) (gc) v"), "nil");
  ASSERT_NE(Global("V"), nullptr);
  EXPECT_EQ(Global("V")->Tag(), TLvTag::Void);
}

TEST_F(MemoryManagerTest, CollectionKeepsAVoidElementAsLongAsItsList) {
  // Freed by the collection, the element's storage went to the next cells
  // made: the list then held the reader's next form.
  const struct {
    const char* value;
    const char* printed;
  } cases[] = {{"(list (princ 1) 2)", "(nil 2)"},
               {"(list 1 (princ 1))", "(1 nil)"},
               {"(cons (princ 1) 2)", "(nil . 2)"},
               {"(list (list (princ 1)))", "((nil))"}};
  for (const auto& c : cases) {
    core.EvalText(std::string("(setq l ") + c.value + ")", false);
    core.EvalText("(gc)", false);
    core.EvalText("(setq m (list 5 6 7 8) k 9 s \"abc\")", false);
    EXPECT_EQ(Eval("l"), c.printed) << c.value;
    EXPECT_EQ(Eval("(atom (car l))"), c.printed[1] == '1' ? "T" : "nil") << c.value;
  }
}

TEST_F(MemoryManagerTest, CellsFreedDuringAnEvaluationStayAllocatedUntilTheNextOne) {
  core.RegisterFunction("KEEP", "", [this](TLvCell*) {
    TLvCell* held = cmm.NewTempCell(TLvTag::Int);
    held->SetInt(41);
    cmm.Collect();  // empties the temporary pool while the cell is still in use
    EXPECT_GT(cmm.PendingReleaseCount(), 0);
    held->AddNumber(*TLvCell::SharedTrue());
    return held;
  });
  EXPECT_EQ(Eval("(keep)"), "42");
  EXPECT_GT(cmm.PendingReleaseCount(), 0) << "the result may still be read";
  core.EvalText("1", false);
  EXPECT_EQ(cmm.PendingReleaseCount(), 0);
}

TEST_F(MemoryManagerTest, APoolFreesOnlyItsOwnCells) {
  core.EvalText("(setq g 5)", false);
  TLvCell* global = Global("G");
  const int live = cmm.HeapLevel(0).LiveCount();
  TLvCell* list = cmm.NewTempCell(TLvTag::List);
  list->SetCar(global);
  cmm.TempPool().FreeCell(list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(cmm.HeapLevel(0).LiveCount(), live);
  EXPECT_EQ(Eval("g"), "5");
}

// New cells take the slots freed before them, lowest first, and the slots
// do not grow: a global assigned at every pass reuses its old value's.
TEST_F(MemoryManagerTest, NewCellsTakeTheSlotsFreedBefore) {
  TLvCellPool& level = cmm.HeapLevel(0);
  std::vector<TLvCell*> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(level.NewCell(TLvTag::Int));
  const int count = level.Count();
  const std::vector<int> freedSlots = {cells[1]->Slot(), cells[3]->Slot(), cells[4]->Slot()};
  for (const int i : {3, 1, 4}) level.FreeCell(cells[static_cast<std::size_t>(i)]);
  std::vector<int> takenSlots;
  for (int i = 0; i < 3; ++i) takenSlots.push_back(level.NewCell(TLvTag::Int)->Slot());
  EXPECT_EQ(takenSlots, freedSlots);
  EXPECT_EQ(level.Count(), count);
  EXPECT_EQ(level.NewCell(TLvTag::Int)->Slot(), count) << "with no slot free, the next one";
}

TEST_F(MemoryManagerTest, DefiningAFunctionRemovesTheVariableButNoValue) {
  core.EvalText("(setq foo 1) (setq s \"foo\" r 'foo)", false);
  core.EvalText("(defun foo () 2)", false);
  EXPECT_EQ(cmm.FindSymbol("foo", TagBit(TLvTag::Sym)), nullptr);
  EXPECT_EQ(Eval("s"), "\"foo\"") << "a string equal to the name is a value, not a definition";
  EXPECT_EQ(Eval("r"), "FOO");
  EXPECT_EQ(Eval("(foo)"), "2");
}

TEST_F(MemoryManagerTest, ReleasingACellTheReaderResolvedDropsTheCachedForms) {
  EXPECT_EQ(Eval("(setq x 1) (+ x 1)"), "2");
  TLvCell* symbol = cmm.FindSymbol("x", TagBit(TLvTag::Sym));
  cmm.FreeCellAnywhere(symbol);
  EXPECT_EQ(Eval("(setq x 10) (+ x 1)"), "11");
}

TEST_F(MemoryManagerTest, HostFunctionsRegisteredAgainReplaceTheOldOnes) {
  core.RegisterFunction("HOSTFN", "", [this](TLvCell*) { return core.EvalText("1", false); });
  EXPECT_EQ(Eval("(hostfn)"), "1");
  cmm.ClearExternalFunctions();
  core.RegisterFunction("HOSTFN", "", [](TLvCell*) { return TLvCell::SharedTrue(); });
  EXPECT_EQ(Eval("(hostfn)"), "T");
}

TEST_F(MemoryManagerTest, HostLookupsFindTheInnermostBinding) {
  core.RegisterFunction("SETA", "", [this](TLvCell*) {
    TLvCell* value = cmm.NewTempCell(TLvTag::Int);
    value->SetInt(9);
    cmm.FindOrCreateGlobal("A", TLvTag::Sym, true)->SetValue(value);
    return nullptr;
  });
  EXPECT_EQ(Eval("(setq a 1) (defun f (a) (seta) a) (f 2)"), "9");
  EXPECT_EQ(Eval("a"), "1");
  EXPECT_EQ(Eval("(seta) a"), "9");
}

TEST_F(MemoryManagerTest, ConstantsAndTypeNamesExistFromTheStart) {
  EXPECT_EQ(Eval("pi"), "3.14159265358979");
  EXPECT_EQ(Global("PI")->RealValue(), 3.141592653589793);
  EXPECT_EQ(Eval("release"), "\"2.0\"");
  const std::pair<const char*, TLvTag> typeNames[] = {
      {"INT", TLvTag::Int},   {"REAL", TLvTag::Real},           {"STR", TLvTag::Str}, {"SYM", TLvTag::Sym},
      {"LIST", TLvTag::List}, {"LISTCHAIN", TLvTag::ListChain}, {"REF", TLvTag::Ref}, {"PAIR", TLvTag::Pair}};
  ASSERT_EQ(cmm.TypePool().Count(), 8);
  for (int slot = 0; slot < 8; ++slot) {
    const TLvCell* type = cmm.TypePool().CellAt(slot);
    EXPECT_EQ(type->Name(), typeNames[slot].first);
    EXPECT_EQ(type->NamedTag(), typeNames[slot].second);
  }
  EXPECT_TRUE(cmm.BuiltinPool().Locked());
  EXPECT_TRUE(cmm.TypePool().Locked());
}

TEST_F(MemoryManagerTest, AllSymbolsHoldsTheCellsThemselves) {
  TLvCell* all = cmm.AllSymbols();
  TLvCell* pi = cmm.FindSymbol("PI", TagBit(TLvTag::Sym));
  bool found = false;
  for (TLvCell* link = all; link != nullptr; link = TLvCell::Cdr(link))
    found = found || TLvCell::Car(link) == pi;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zo::test
