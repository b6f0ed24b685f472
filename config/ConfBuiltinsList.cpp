// LV_* built-ins of lists: destructive building on a global variable
// (LV_Append, LV_Cons) and edited copies (LV_Remove, LV_Substn). Their
// argument errors are raised.

#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"

namespace zo::conf_builtins {
namespace {

using namespace conf_args;

constexpr TLvTypeSet kAtoms = TypeSet(TLvTag::Nil, TLvTag::Int, TLvTag::Real, TLvTag::Str, TLvTag::Sym);
constexpr TLvTypeSet kListSources = TypeSet(TLvTag::Ref, TLvTag::List, TLvTag::ListChain, TLvTag::Function);
constexpr TLvTypeSet kListOrNil = TypeSet(TLvTag::Nil, TLvTag::List);

// The argument at the position must be written as a symbol.
void CheckSymbol(std::string_view name, TLvCell* arguments, int index) {
  CheckArgType(name, At(arguments, index), arguments, TypeSet(TLvTag::Sym));
}

// The variable that symbol names, found or created among the globals; its
// value must be nil or a list.
TLvCell* ListVariable(std::string_view name, TLvCell* arguments, int index) {
  TLvCell* written = At(arguments, index);
  CheckArgType(name, TLvCell::Eval(written), arguments, kListOrNil);
  return Cmm().FindOrCreateGlobal(written->Name(), TLvTag::Sym, true);
}

void AppendElements(TLvListBuilder& list, TLvCell* source) {
  for (TLvCell* link = source; !IsNil(link); link = TLvCell::Cdr(link)) list.AppendCopy(TLvCell::Car(link));
}

// A new list of copies of the elements of `list` (cell or none), each
// passed through `keep`, which may replace it.
template <typename Keep>
TLvCell* EditedCopy(TLvCell* list, Keep keep) {
  TLvListBuilder copy(Cmm());
  int index = 0;
  for (TLvCell* link = list; link != nullptr; link = TLvCell::Cdr(link), ++index) {
    const TLvCell* element = keep(TLvCell::Car(link), index);
    if (element != nullptr) copy.AppendCopy(element);
  }
  return copy.List();
}

// The elements of a list source; a reference stands for the value it names.
TLvCell* Elements(TLvCell* source) {
  return source != nullptr && source->IsType(TLvTag::Ref) ? TLvCell::Eval(source) : source;
}

}  // namespace

TLvCell* Append(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_Append";
  CheckArgCount(kName, arguments, 2);
  CheckSymbol(kName, arguments, 0);
  Check(kName, arguments, 1, kAtoms | TypeSet(TLvTag::List));
  TLvCell* variable = ListVariable(kName, arguments, 0);
  TLvCell* item = Value(arguments, 1);
  TLvListBuilder list(Cmm());
  AppendElements(list, variable->Value());
  // A list item is spliced: its elements join the variable's list.
  if (item != nullptr && item->IsType(TLvTag::List)) {
    AppendElements(list, item);
  } else {
    list.AppendCopy(item == nullptr ? TLvCell::SharedNil() : item);
  }
  variable->SetValue(list.List());
  return variable->Value();
}

TLvCell* Cons(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_Cons";
  CheckArgCount(kName, arguments, 2);
  Check(kName, arguments, 0, kAtoms);
  CheckSymbol(kName, arguments, 1);
  TLvCell* variable = ListVariable(kName, arguments, 1);
  TLvCell* item = Value(arguments, 0);
  TLvListBuilder list(Cmm());
  list.AppendCopy(item == nullptr ? TLvCell::SharedNil() : item);
  AppendElements(list, variable->Value());
  variable->SetValue(list.List());
  return variable->Value();
}

TLvCell* Remove(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_Remove";
  CheckArgCount(kName, arguments, 2);
  Check(kName, arguments, 1, kListSources);
  TLvCell* item = Value(arguments, 0);
  TLvCell* list = Elements(Value(arguments, 1));
  return EditedCopy(list, [&](TLvCell* element, int) -> const TLvCell* {
    return CellsEqual(Cmm(), element, item, nullptr) != nullptr ? nullptr : element;
  });
}

TLvCell* Substn(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_Substn";
  CheckArgCount(kName, arguments, 3);
  Check(kName, arguments, 0, kInt);
  Check(kName, arguments, 1, TypeSet(TLvTag::Int, TLvTag::Real, TLvTag::Str, TLvTag::Sym));
  Check(kName, arguments, 2, kListSources);
  const int index = Integer(arguments, 0);
  TLvCell* value = Value(arguments, 1);
  TLvCell* list = Elements(Value(arguments, 2));
  return EditedCopy(list, [&](TLvCell* element, int position) -> const TLvCell* {
    return position == index ? value : element;
  });
}

}  // namespace zo::conf_builtins
