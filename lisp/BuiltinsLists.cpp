// Built-ins that take lists apart, build them, look values up in them, test
// the kind of a value and compare values for equality.

#include "lisp/BuiltinHelpers.h"
#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"

#include <string>
#include <vector>

namespace zo {
namespace {

using namespace builtin_helpers;

constexpr TLvTypeSet kListTypes = TypeSet(TLvTag::List, TLvTag::ListChain, TLvTag::Function);

bool IsListOrFunction(const TLvCell* cell) { return cell != nullptr && InTypeSet(cell->Tag(), kListTypes); }

bool IsListStructure(const TLvCell* cell) {
  return cell != nullptr && (TagBit(cell->Tag()) & TypeSet(TLvTag::List, TLvTag::ListChain, TLvTag::Pair)) != 0;
}

// car, cdr and their compositions: the letters between "c" and "r", read
// from right to left, each take the car ("a") or the cdr ("d").
TLvCell* CarCdrPath(const TLvBuiltinCall& call) {
  TLvCell* value = TLvCell::Eval(FirstArgument(call));
  const std::string_view name = call.builtin.name;
  for (std::size_t i = name.size() - 2; i > 0 && value != nullptr; --i)
    value = name[i] == 'a' ? TLvCell::Car(value) : TLvCell::Cdr(value);
  return value;
}

// Each element is a copy of its argument's value; an argument that fails
// is reported as a warning and leaves its element nil. A value that is a
// temporary already (the result of a built-in or of a user function) is
// taken as it is: temporaries are never changed once made, so sharing one
// is a copy nobody can tell apart, and lists nested n deep cost n, not n².
TLvCell* List(const TLvBuiltinCall& call) {
  TLvCellMemoryManager& cmm = call.CMM();
  TLvListBuilder list(cmm);
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link))
    list.AppendCell(ListElementOf(cmm, EvalListArgument(call.core, TLvCell::Car(link))));
  return list.List();
}

// Copies of the elements of every list argument; a literal nil argument is
// skipped unevaluated. A position without an element is taken by the next
// copy, as appending to a list does. Elements of an argument that share a
// list share its one copy.
TLvCell* Append(const TLvBuiltinCall& call) {
  TLvCellMemoryManager& cmm = call.CMM();
  TLvCell* result = nullptr;
  TLvCell* last = nullptr;
  for (TLvCell* link = call.arguments; link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* argument = TLvCell::Car(link);
    if (argument != nullptr && argument->IsType(TLvTag::Nil)) continue;
    TLvCell* value = TLvCell::Eval(argument);
    CheckOperand(call.builtin.checkName, value, kListTypes);
    // One argument at a time: the next one's evaluation may let its lists go.
    TLvCell::TSharedCopies copies;
    for (const TLvCell* from = value; from != nullptr; from = TLvCell::Cdr(from)) {
      if (result == nullptr) {
        result = last = cmm.NewTempCell(TLvTag::List);
      } else if (TLvCell::Car(last) != nullptr) {
        TLvCell* next = cmm.NewTempCell(TLvTag::ListChain);
        last->SetCdr(next);
        last = next;
      }
      if (const TLvCell* element = TLvCell::Car(from)) last->SetCar(copies.TempCopy(cmm, *element));
    }
  }
  return result;
}

// The consing step of cons and reverse: element in front of rest.
TLvCell* ConsCells(TLvCellMemoryManager& cmm, const TLvCell* element, const TLvCell* rest) {
  if (IsNil(rest)) {
    TLvListBuilder list(cmm);
    list.AppendCopy(element);
    return list.List();
  }
  if (!IsListOrFunction(rest)) return MakePair(cmm, element, rest);
  // The last link of a list (the cdr of a two-element list) makes a pair.
  if (rest->IsType(TLvTag::ListChain) && TLvCell::Cdr(rest) == nullptr)
    return MakePair(cmm, element, TLvCell::Car(rest));
  // The rest is taken as it is, not copied: lists never change once made,
  // and whoever keeps the result copies it (sharing within a heap level).
  // So is an element that is a list: (setq l (cons l l)) costs a few cells,
  // not a copy of l. Atoms are copied, since an assignment changes a
  // variable's number or string in place.
  TLvCell* list = cmm.NewTempCell(TLvTag::List);
  if (element != nullptr)
    list->SetCar(IsListStructure(element) ? const_cast<TLvCell*>(element) : CopyToTemp(cmm, element));
  list->SetCdr(rest->IsType(TLvTag::Function) ? CopyToTemp(cmm, rest) : const_cast<TLvCell*>(rest));
  return list;
}

TLvCell* Cons(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* rest = TLvCell::Eval(SecondArgument(call));
  const TLvCell* element = TLvCell::Eval(FirstArgument(call));
  return ConsCells(call.CMM(), element, rest);
}

TLvCell* Last(const TLvBuiltinCall& call) {
  TLvCell* list = TLvCell::Eval(FirstArgument(call));
  CheckArgType(call.builtin.checkName, list, call.arguments, TagBit(TLvTag::Nil) | kListTypes);
  TLvCell* link = list;
  while (TLvCell::Cdr(link) != nullptr) link = TLvCell::Cdr(link);
  return TLvCell::Car(link);
}

// The argument is checked as written, so (length "abc") fails while a
// variable bound to a string has length 0.
TLvCell* Length(const TLvBuiltinCall& call) {
  TLvCell* argument = FirstArgument(call);
  CheckArgType(call.builtin.checkName, argument, call.arguments,
               TypeSet(TLvTag::Nil, TLvTag::Sym, TLvTag::Ref) | kListTypes);
  return NewInt(call.CMM(), ListLength(TLvCell::Eval(argument)));
}

TLvCell* Nth(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2});
  const TLvCell* index = TLvCell::Eval(FirstArgument(call));
  CheckArgType(call.builtin.checkName, index, call.arguments, TagBit(TLvTag::Int));
  TLvCell* list = TLvCell::Eval(SecondArgument(call));
  CheckArgType(call.builtin.checkName, list, call.arguments, kListTypes);
  return NthElement(call.core, index->IntValue(), list);
}

// A new list of copies in reverse order; a value without a first element
// (an empty list, an atom) gives an empty list. Elements that share a list
// share its one copy.
TLvCell* Reverse(const TLvBuiltinCall& call) {
  TLvCell* argument = FirstArgument(call);
  CheckArgCountAndType(call.builtin.checkName, argument, call.arguments,
                       TypeSet(TLvTag::Nil, TLvTag::Sym) | kListTypes, {1});
  const TLvCell* value = TLvCell::Eval(argument);
  TLvListBuilder reversed(call.CMM());
  if (TLvCell::Car(value) == nullptr) return reversed.List();
  std::vector<const TLvCell*> elements;
  for (const TLvCell* link = value; link != nullptr; link = TLvCell::Cdr(link))
    elements.push_back(TLvCell::Car(link));
  TLvCell::TSharedCopies copies;
  for (auto element = elements.rbegin(); element != elements.rend(); ++element)
    reversed.AppendCell(*element != nullptr ? copies.TempCopy(call.CMM(), **element) : nullptr);
  return reversed.List();
}

TLvCell* Assoc(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* key = TLvCell::Eval(FirstArgument(call));
  TLvCell* listAsWritten = SecondArgument(call);
  for (TLvCell* link = TLvCell::Eval(listAsWritten); link != nullptr; link = TLvCell::Cdr(link)) {
    TLvCell* element = TLvCell::Car(link);
    CheckArgType(call.builtin.checkName, element, listAsWritten,
                 TypeSet(TLvTag::Pair, TLvTag::List, TLvTag::ListChain));
    if (CellsEqual(call.CMM(), key, TLvCell::Car(element), nullptr) != nullptr) return element;
  }
  return nullptr;
}

// The list's own rest from the first element equal to the item.
TLvCell* Member(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* item = TLvCell::Eval(FirstArgument(call));
  TLvCell* list = TLvCell::Eval(SecondArgument(call));
  CheckOperand(call.builtin.checkName, list, kListTypes);
  for (TLvCell* link = list; link != nullptr; link = TLvCell::Cdr(link))
    if (CellsEqual(call.CMM(), item, TLvCell::Car(link), nullptr) != nullptr) return link;
  return nullptr;
}

// (subst new old list): the top-level elements equal to old replaced by new.
TLvCell* Subst(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 3);
  const TLvCell* replacement = TLvCell::Eval(FirstArgument(call));
  const TLvCell* original = TLvCell::Eval(SecondArgument(call));
  const TLvCell* list = TLvCell::Eval(ThirdArgument(call));
  CheckArgType(call.builtin.checkName, list, call.arguments, TagBit(TLvTag::Ref) | kListTypes);
  TLvListBuilder result(call.CMM());
  TLvCell::TSharedCopies copies;
  for (const TLvCell* link = list; link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* element = TLvCell::Car(link);
    const bool replace = CellsEqual(call.CMM(), element, original, nullptr) != nullptr;
    const TLvCell* kept = replace ? replacement : element;
    result.AppendCell(kept != nullptr ? copies.TempCopy(call.CMM(), *kept) : nullptr);
  }
  return result.List();
}

TLvCell* Eq(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const TLvCell* second = TLvCell::Eval(SecondArgument(call));
  const TLvCell* first = TLvCell::Eval(FirstArgument(call));
  return CellsEqual(call.CMM(), first, second, nullptr);
}

// The arguments are evaluated from the last to the first.
TLvCell* StructurallyEqual(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2, 3});
  const TLvCell* tolerance = nullptr;
  if (ListLength(call.arguments) == 3) {
    tolerance = TLvCell::Eval(ThirdArgument(call));
    CheckOperand(call.builtin.checkName, tolerance, kNumberTypes);
  }
  const TLvCell* second = TLvCell::Eval(SecondArgument(call));
  const TLvCell* first = TLvCell::Eval(FirstArgument(call));
  return CellsEqual(call.CMM(), first, second, tolerance);
}

// The value of the only argument of a predicate.
TLvCell* PredicateArgument(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  return TLvCell::Eval(FirstArgument(call));
}

TLvCell* Null(const TLvBuiltinCall& call) { return Truth(IsNil(PredicateArgument(call))); }

TLvCell* Atom(const TLvBuiltinCall& call) {
  const TLvCell* value = PredicateArgument(call);
  return Truth(value == nullptr || value->IsAtom());
}

// A failure while evaluating the argument answers nil instead of ending the
// evaluation (its warning has been written).
TLvCell* Listp(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  try {
    if (IsListOrFunction(TLvCell::Eval(FirstArgument(call)))) return TLvCell::SharedTrue();
  } catch (const ELispException& error) {
    if (EndsEvaluation(error)) throw;
  }
  return TLvCell::SharedNil();
}

TLvCell* Boundp(const TLvBuiltinCall& call) { return Truth(!IsNil(PredicateArgument(call))); }

TLvCell* Numberp(const TLvBuiltinCall& call) {
  const TLvCell* value = PredicateArgument(call);
  return Truth(value != nullptr && InTypeSet(value->Tag(), kNumberTypes));
}

// A cell named as the argument is written, found in any pool, is evaluated
// in place of the argument; the kind of the value becomes a TYPE.
TLvCell* Type(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  TLvCell* argument = FirstArgument(call);
  TLvCell* named = call.CMM().FindSymbol(TLvCell::PrintString(argument), kAnyTag);
  const TLvCell* value = TLvCell::Eval(named != nullptr ? named : argument);
  if (value == nullptr) return nullptr;
  TLvCell* type = call.CMM().NewTempCell(TLvTag::Type);
  type->SetNamedTag(value->Tag());
  type->SetName(value->Name());
  return type;
}

// The names of every symbol, built-in, host function and user function.
TLvCell* AtomsFamily(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1, 2});
  TLvCellMemoryManager& cmm = call.CMM();
  constexpr TLvTypeSet kNamed = TypeSet(TLvTag::Sym, TLvTag::Builtin, TLvTag::External, TLvTag::Function);
  TLvListBuilder names(cmm);
  for (const TLvCell* link = cmm.AllSymbols(); link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* cell = TLvCell::Car(link);
    if (cell == nullptr || !InTypeSet(cell->Tag(), kNamed)) continue;
    TLvCell* name = cmm.NewTempCell(TLvTag::Str);
    name->SetStr(cell->Name());
    names.AppendCell(name);
  }
  return names.List();
}

const TLvBuiltin kListBuiltins[] = {
    {"eq", "(eq arg1 arg2)", "EQ", Eq},
    {"equal", "(equal arg1 arg2 [precision])", "EQUAL", StructurallyEqual},
    {"null", "(null arg)", "NULL", Null},
    {"listp", "(listp arg)", "LISTP", Listp},
    {"boundp", "(boundp arg)", "BOUNDP", Boundp},
    {"numberp", "(numberp arg)", "NUMBERP", Numberp},
    {"atom", "", "ATOM", Atom},
    {"type", "", "TYPE", Type},
    {"car", "(car arg)", "CAR", CarCdrPath},
    {"cdr", "(cdr arg)", "CDR", CarCdrPath},
    {"caar", "(caar arg)", "CAAR", CarCdrPath},
    {"cadr", "(cadr arg)", "CADR", CarCdrPath},
    {"cdar", "(cdar arg)", "CDAR", CarCdrPath},
    {"cddr", "(cddr arg)", "CDDR", CarCdrPath},
    {"caaar", "(caaar arg)", "CAAAR", CarCdrPath},
    {"caadr", "(caadr arg)", "CAADR", CarCdrPath},
    {"cadar", "(cadar arg)", "CADAR", CarCdrPath},
    {"cdaar", "(cdaar arg)", "CDAAR", CarCdrPath},
    {"caddr", "(caddr arg)", "CADDR", CarCdrPath},
    {"cdadr", "(cdadr arg)", "CDADR", CarCdrPath},
    {"cddar", "(cddar arg)", "CDDAR", CarCdrPath},
    {"cdddr", "(cdddr arg)", "CDDDR", CarCdrPath},
    {"list", "(list arg1..argn)", "LIST", List},
    {"append", "(append list1 list2)", "APPEND", Append},
    {"cons", "(cons atom list)", "CONS", Cons},
    {"last", "(last arg)", "LAST", Last},
    {"length", "(length arg)", "LENGTH", Length},
    {"nth", "(not number list)", "NTH", Nth},
    {"reverse", "(reverse list)", "REVERSE", Reverse},
    {"assoc", "(assoc arg1 assoclist)", "ASSOC", Assoc},
    {"member", "(member arg1 list)", "MEMBER", Member},
    {"subst", "(subst old_value new_value list)", "SUBST", Subst},
    {"atoms-family", "", "ATOMS-FAMILY", AtomsFamily},
};

}  // namespace

std::span<const TLvBuiltin> ListBuiltins() { return kListBuiltins; }

TLvCell* EvalListArgument(TLvLispCore& core, TLvCell* argument) {
  try {
    return TLvCell::Eval(argument);
  } catch (const ELispException& error) {
    if (EndsEvaluation(error)) throw;
    core.Warning("Copylist " + (argument != nullptr ? argument->Name() : std::string()) +
                 " errore nella copia ...controllare...");
    return nullptr;
  }
}

TLvCell* ListElementOf(TLvCellMemoryManager& cmm, TLvCell* value) {
  if (value != nullptr && value->PoolId() >= kFirstTempPoolId && value->Manager() == &cmm) return value;
  TLvCell* element = cmm.NewTempCell(TLvTag::Nil);
  CopyCell(&cmm, value, element);
  return element;
}

TLvCell* NthElement(TLvLispCore& core, int index, TLvCell* list) {
  if (index >= ListLength(list)) {
    TLvCell* offending = core.CMM().NewTempCell(TLvTag::Int);
    offending->SetInt(index);
    core.Warning("NTH : Indice fuori range");
    throw ELispError("NTH : Indice fuori range", offending);
  }
  TLvCell* link = list;
  for (int i = 0; i < index; ++i) link = TLvCell::Cdr(link);
  return TLvCell::Car(link);
}

}  // namespace zo
