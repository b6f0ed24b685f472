/*
 * Exercises the cell type of the Lisp core directly in C++, mostly without evaluating Lisp text:
 * binding values to symbols, truth, number reading, arithmetic, equality, lists, copies and the
 * shared constant cells. Operands are mainly short-lived cells owned by the test, while symbols,
 * temporaries and bound values live in pools of the core's memory manager. Many checks therefore
 * compare pointers or pool ids, to tell whether an operation updated a cell, copied it or shared
 * it. Where a list is easier to write as Lisp, the test evaluates a setq and fetches the global by
 * its upper-case name.
 */
#include "LispTestFixture.h"

#include "lisp/LispError.h"
#include "lisp/LvCellMemoryManager.h"

#include <limits>
#include <memory>

namespace zo::test {
namespace {

class CellTest : public LispTest {
 protected:
  // The cell belongs to the core's memory manager, so tests hold it as a plain pointer and must
  // not free it.
  TLvCell* Variable(std::string_view name) { return core.CMM().FindOrCreateGlobal(name, TLvTag::Sym, true); }

  // Makes a cell outside the pools, owned by the returned pointer. In a call such as
  // SetValue(Int(1).get()) it dies at the end of the statement, so a value read afterwards must be
  // the callee's own copy.
  static std::unique_ptr<TLvCell> Int(int value) {
    auto cell = TLvCell::Create(TLvTag::Int);
    cell->SetInt(value);
    return cell;
  }
  static std::unique_ptr<TLvCell> Real(double value) {
    auto cell = TLvCell::Create(TLvTag::Real);
    cell->SetReal(value);
    return cell;
  }
  static std::unique_ptr<TLvCell> Str(std::string_view text) {
    auto cell = TLvCell::Create(TLvTag::Str);
    cell->SetStr(text);
    return cell;
  }
};

TEST_F(CellTest, BindingTheSameKindUpdatesTheValueCellInPlace) {
  TLvCell* x = Variable("X");
  x->SetValue(Real(1.0).get());
  TLvCell* own = x->Value();
  ASSERT_NE(own, nullptr);

  // The change is 5e-7, below the 1e-6 threshold, so 1.0 stays. The next value differs from the
  // held 1.0 by 2e-6 and is stored.
  x->SetValue(Real(1.0000005).get());
  EXPECT_EQ(x->Value(), own);
  EXPECT_DOUBLE_EQ(own->RealValue(), 1.0) << "a change of at most 1e-6 is ignored";
  x->SetValue(Real(1.000002).get());
  EXPECT_EQ(x->Value(), own);
  EXPECT_DOUBLE_EQ(own->RealValue(), 1.000002);

  // Strings are updated in place too; the text of a string cell is read through Name().
  TLvCell* s = Variable("S");
  s->SetValue(Str("abc").get());
  own = s->Value();
  s->SetValue(Str("xyz").get());
  EXPECT_EQ(s->Value(), own);
  EXPECT_EQ(own->Name(), "xyz");
}

TEST_F(CellTest, BindingAnotherKindMarksTheOldValueAsGarbage) {
  TLvCell* x = Variable("X");
  x->SetValue(Int(1).get());
  TLvCell* old = x->Value();
  // Counted after the first binding, so the difference of one below comes from the replacement
  // alone.
  const int garbage = core.CMM().HeapLevel(0).GarbageCount();

  x->SetValue(Str("now a string").get());
  EXPECT_NE(x->Value(), old);
  // The replaced cell is only marked and counted here, not released at once, which is why the old
  // pointer can still be read.
  EXPECT_EQ(old->Mark(), -1);
  EXPECT_EQ(core.CMM().HeapLevel(0).GarbageCount(), garbage + 1);
  EXPECT_EQ(x->Value()->PoolId(), 0) << "the value lives in the symbol's own pool";
}

TEST_F(CellTest, BindingASymbolBindsAReferenceThatIsLookedUpByName) {
  TLvCell* b = Variable("B");
  b->SetValue(Int(5).get());
  TLvCell* a = Variable("A");
  a->SetValue(b);

  TLvCell* reference = a->Value();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->Tag(), TLvTag::Ref);
  EXPECT_EQ(TLvCell::AsText(reference), "B");
  // Going from an integer to a string replaces B's value cell. The reference still finds the new
  // value because it holds the name B, not a pointer to the value of the time.
  b->SetValue(Str("later").get());
  EXPECT_EQ(TLvCell::PrintString(TLvCell::Eval(reference)), "\"later\"");
}

// Zero and the empty string are false here, unlike in many Lisps, yet a cell tagged List is true
// even with no elements. A built-in counts as true and a host function as false.
TEST_F(CellTest, TruthDependsOnTheKind) {
  TLvCell* builtin = core.CMM().FindSymbol("car", TagBit(TLvTag::Builtin));
  TLvCell* external = core.RegisterFunction("HOSTFN", "", [](TLvCell*) { return nullptr; });
  // These owners must outlive the table below, which keeps only raw pointers to their cells.
  const auto zero = Int(0), minusThree = Int(-3), zeroReal = Real(0.0), tenth = Real(0.1);
  const auto empty = Str(""), text = Str("x"), emptyList = TLvCell::Create(TLvTag::List);
  const struct {
    const TLvCell* cell;
    bool truth;
  } cases[] = {{nullptr, false},
               {TLvCell::SharedTrue(), true},
               {TLvCell::SharedNil(), false},
               {TLvCell::SharedVoid(), false},
               {zero.get(), false},
               {minusThree.get(), true},
               {zeroReal.get(), false},
               {tenth.get(), true},
               {empty.get(), false},
               {text.get(), true},
               {builtin, true},
               {external, false},
               {emptyList.get(), true}};
  for (const auto& c : cases) EXPECT_EQ(TLvCell::IsTrue(c.cell), c.truth) << TLvCell::PrintString(c.cell);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A string is not parsed, so "12"
// reads as 0, while 3e10 lies beyond the 32-bit integers and throws.
TEST_F(CellTest, IntegerReadingRoundsHalfToEvenAndRejectsOutOfRange) {
  EXPECT_EQ(TLvCell::AsInteger(Real(2.5).get()), 2);
  EXPECT_EQ(TLvCell::AsInteger(Real(3.5).get()), 4);
  EXPECT_EQ(TLvCell::AsInteger(Real(-2.5).get()), -2);
  EXPECT_EQ(TLvCell::AsInteger(TLvCell::SharedTrue()), 1);
  EXPECT_EQ(TLvCell::AsInteger(Str("12").get()), 0);
  EXPECT_THROW(TLvCell::AsInteger(Real(3e10).get()), ELispRangeError);
}

// The arithmetic methods write their result into the cell they are called on, which may change its
// kind: the integer 1 plus 0.5 becomes a real cell of 1.5.
TEST_F(CellTest, ArithmeticDetectsOverflowAndDivisionFaults) {
  auto sum = Int(std::numeric_limits<std::int32_t>::max());
  EXPECT_THROW(sum->AddNumber(*Int(1)), ELispIntOverflow);
  auto difference = Int(std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(difference->SubtractNumber(*Int(1)), ELispIntOverflow);

  auto mixed = Int(1);
  mixed->AddNumber(*Real(0.5));
  EXPECT_EQ(mixed->Tag(), TLvTag::Real);
  EXPECT_DOUBLE_EQ(mixed->RealValue(), 1.5);

  auto product = Int(3);
  product->MultiplyNumber(*Int(2));
  EXPECT_EQ(product->Tag(), TLvTag::Real) << "multiplication always gives a REAL";

  // The message is checked as well as the type, since both faults share one exception class: 1/0
  // is a division by zero, 0.0/0 an invalid operation. FAIL() catches the case where nothing is
  // thrown.
  try {
    Int(1)->DivideNumber(*Int(0));
    FAIL();
  } catch (const ELispFloatFault& fault) {
    EXPECT_STREQ(fault.what(), "Floating point division by zero");
  }
  try {
    Real(0.0)->DivideNumber(*Int(0));
    FAIL();
  } catch (const ELispFloatFault& fault) {
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  // The product 1e309 exceeds the largest double, about 1.8e308, and is reported rather than kept
  // as infinity.
  EXPECT_THROW(Real(1e308)->MultiplyNumber(*Real(10.0)), ELispFloatFault);
}

TEST_F(CellTest, EqualityComparesKindsAndOptionallyATolerance) {
  core.EvalText("", false);  // makes the core current, so the check warns
  TLvCellMemoryManager& cmm = core.CMM();
  // Passing a tolerance, even 0, changes the rules: strings then compare without regard to case,
  // and an integer may equal a real.
  auto tolerance = Int(0);
  const auto equal = [&](const TLvCell* a, const TLvCell* b, const TLvCell* t) {
    return CellsEqual(cmm, a, b, t) != nullptr;
  };
  EXPECT_FALSE(equal(Str("abc").get(), Str("ABC").get(), nullptr));
  EXPECT_TRUE(equal(Str("abc").get(), Str("ABC").get(), tolerance.get()));
  EXPECT_FALSE(equal(Int(2).get(), Real(2.0).get(), nullptr)) << "kinds differ";
  EXPECT_TRUE(equal(Int(2).get(), Real(2.0).get(), tolerance.get()));
  EXPECT_TRUE(equal(Real(1.0).get(), Real(1.05).get(), Real(0.1).get()));
  EXPECT_TRUE(equal(nullptr, nullptr, nullptr));
  EXPECT_TRUE(equal(nullptr, TLvCell::SharedNil(), nullptr)) << "a missing cell counts as NIL";
  EXPECT_THROW(CellsEqual(cmm, Int(1).get(), Int(1).get(), Str("x").get()), ELispError);
  EXPECT_EQ(LastWarning(), "LispWarning(): EQUAL:Operando \"x\" non valido");
  // Integers are compared through their difference, and 2147483647 - (-1) does not fit in 32 bits.
  EXPECT_THROW(
      CellsEqual(cmm, Int(std::numeric_limits<std::int32_t>::max()).get(), Int(-1).get(), tolerance.get()),
      ELispIntOverflow);

  // P, Q and R are read as separate lists, so equality has to descend into the elements. The
  // tolerance goes down with it, which lets "a" match "A".
  core.EvalText("(setq p '(1 \"a\" (2)) q '(1 \"a\" (2)) r '(1 \"A\" (2)))", false);
  EXPECT_TRUE(equal(Global("P"), Global("Q"), nullptr));
  EXPECT_FALSE(equal(Global("P"), Global("R"), nullptr));
  EXPECT_TRUE(equal(Global("P"), Global("R"), tolerance.get()));
}

TEST_F(CellTest, AppendTurnsNilIntoAListAndChainsFurtherItems) {
  TLvCell* list = core.CMM().NewTempCell(TLvTag::Nil);
  list->Append(Int(1).get());
  EXPECT_EQ(list->Tag(), TLvTag::List);
  EXPECT_EQ(ListLength(list), 1);
  list->Append(Str("a").get());
  EXPECT_EQ(ListLength(list), 2);
  EXPECT_EQ(TLvCell::Cdr(list)->Tag(), TLvTag::ListChain);
  EXPECT_EQ(TLvCell::PrintString(list), "(1 \"a\")");
  EXPECT_EQ(TLvCell::Car(list)->PoolId(), list->PoolId()) << "items are copied into the list's pool";

  // Appending to a cell that is neither nil nor a list is ignored without an error.
  const auto number = Int(7);
  number->Append(Int(1).get());
  EXPECT_EQ(number->Tag(), TLvTag::Int) << "only lists take items";
  EXPECT_EQ(number->IntValue(), 7);
}

TEST_F(CellTest, PairsAndListsForTheHost) {
  TLvCellMemoryManager& cmm = core.CMM();
  const auto one = Int(1);
  const auto text = Str("a");
  TLvCell* pair = MakePair(cmm, one.get(), text.get());
  EXPECT_EQ(TLvCell::PrintString(pair), "(1 . \"a\")");
  EXPECT_NE(TLvCell::Car(pair), one.get()) << "a pair holds copies";
  // No items give a null pointer, not an empty list cell; a null item inside a list becomes nil.
  EXPECT_EQ(MakeList(cmm, {}), nullptr);
  TLvCell* list = MakeList(cmm, {one.get(), text.get(), nullptr});
  EXPECT_EQ(TLvCell::PrintString(list), "(1 \"a\" nil)");
  EXPECT_EQ(list->PoolId(), kFirstTempPoolId);

  // Unlike CopyCell, Assign leaves both lists pointing at the same element cells, so a change to
  // an element would show through both.
  TLvCell* shared = cmm.NewTempCell(TLvTag::Nil);
  shared->Assign(list);
  EXPECT_EQ(TLvCell::Car(shared), TLvCell::Car(list)) << "Assign shares the elements";
  EXPECT_EQ(ZeroIfTiny(1e-15), 0.0);
  EXPECT_EQ(ZeroIfTiny(-2e-14), -2e-14);
}

TEST_F(CellTest, FreeStandingCopiesOwnTheirParts) {
  core.EvalText("(setq l '(1 (2 \"x\") 3))", false);
  auto copy = TLvCell::Create(TLvTag::Nil);
  // With no memory manager given, the copied parts belong to no pool and are owned by the cell
  // that holds them.
  CopyCell(nullptr, Global("L"), copy.get());
  EXPECT_EQ(TLvCell::PrintString(copy.get()), "(1 (2 \"x\") 3)");
  EXPECT_EQ(TLvCell::Car(copy.get())->PoolId(), kNoPool);
  copy->Append(Int(4).get());
  EXPECT_EQ(TLvCell::PrintString(copy.get()), "(1 (2 \"x\") 3 4)");
  // The parts go with the cell (the sanitizer build checks that nothing leaks).
}

// Writes to a shared cell are dropped silently, whether made through its setters, Append or as the
// target of CopyCell. A write that took effect would change the constant for every other user.
TEST_F(CellTest, SharedCellsNeverChange) {
  TLvCell* nil = TLvCell::SharedNil();
  nil->SetInt(7);
  nil->SetName("changed");
  nil->Append(Int(1).get());
  CopyCell(&core.CMM(), Int(3).get(), nil);
  EXPECT_EQ(nil->Tag(), TLvTag::Nil);
  EXPECT_EQ(nil->Name(), "");
  EXPECT_EQ(TLvCell::SharedError()->Tag(), TLvTag::Error);
  EXPECT_EQ(TLvCell::AsInteger(TLvCell::SharedError()), 0);
  EXPECT_EQ(TLvCell::SharedVoid()->Tag(), TLvTag::Void);
}

TEST_F(CellTest, FileCellsPrintTheirNameAndCopiesKeepTheirFile) {
  TLvCell* file = core.CMM().NewTempCell(TLvTag::Nil);
  // SetFile turns the nil cell into a file cell; its name prints in upper case, and evaluating
  // such a cell gives the cell itself.
  file->SetFile(2, nullptr);
  file->SetName("out.txt");
  EXPECT_EQ(TLvCell::PrintString(file), "OUT.TXT");
  TLvCell* copy = core.CMM().NewTempCell(TLvTag::Nil);
  CopyCell(&core.CMM(), file, copy);
  EXPECT_EQ(copy->Tag(), TLvTag::File);
  EXPECT_EQ(copy->FileMode(), 2);
  EXPECT_EQ(TLvCell::Eval(copy), copy);
}

TEST_F(CellTest, ListLengthCountsChainsOnly) {
  core.EvalText("(setq l '(a b c) p 'x)", false);
  EXPECT_EQ(ListLength(Global("L")), 3);
  // The count starts at the cell given, so the rest of a three-element list counts 2.
  EXPECT_EQ(ListLength(TLvCell::Cdr(Global("L"))), 2);
  EXPECT_EQ(ListLength(Global("P")), 1) << "a REF counts 1";
  EXPECT_EQ(ListLength(Int(5).get()), 0);
  EXPECT_EQ(ListLength(nullptr), 0);
}

}  // namespace
}  // namespace zo::test
