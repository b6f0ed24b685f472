#pragma once
// Built-ins of the rule language. Each group file (BuiltinsNumbers.cpp,
// BuiltinsLists.cpp, BuiltinsControl.cpp, BuiltinsStrings.cpp,
// BuiltinsSystem.cpp) declares its built-ins in one table:
//
//   const TLvBuiltin kListBuiltins[] = {
//       {"car", "(car arg)", "CAR", Car},
//       ...
//   };
//   std::span<const TLvBuiltin> ListBuiltins() { return kListBuiltins; }
//
// A handler receives its arguments unevaluated and evaluates what it needs
// with TLvCell::Eval, checking them with the argument checks of
// LvArgumentChecks.h under the entry's check name. It returns a new cell of
// the temporary pool (CMM().NewTempCell), a shared cell, a cell it was given
// or none. The core registers the built-ins in the order of
// kBuiltinRegistrationOrder (LvBuiltin.cpp); every name of a group table
// must appear there.

#include <span>
#include <string_view>
#include <vector>

namespace zo {

class TLvCell;
class TLvCellMemoryManager;
class TLvLispCore;
struct TLvBuiltin;

struct TLvBuiltinCall {
  TLvLispCore& core;
  const TLvBuiltin& builtin;
  TLvCell* arguments;  // the rest of the call form, unevaluated; none without arguments

  TLvCellMemoryManager& CMM() const;
};

using TLvBuiltinHandler = TLvCell* (*)(const TLvBuiltinCall& call);

struct TLvBuiltin {
  std::string_view name;       // the name the reader finds (any case)
  std::string_view help;       // the help text; may be empty
  std::string_view checkName;  // the first placeholder of its argument-check messages
  TLvBuiltinHandler handler;
};

std::span<const TLvBuiltin> NumberBuiltins();
std::span<const TLvBuiltin> ListBuiltins();
std::span<const TLvBuiltin> ControlBuiltins();
std::span<const TLvBuiltin> StringBuiltins();
std::span<const TLvBuiltin> SystemBuiltins();

// The built-ins of every group in registration order. Throws
// std::logic_error when a group declares a name the order does not list.
std::vector<const TLvBuiltin*> CoreBuiltins();

// The element of a list at a 0-based index (the first for a negative index).
// An index at or beyond the list's length warns and raises ELispError
// "NTH : Indice fuori range" carrying a new INT cell with the index.
TLvCell* NthElement(TLvLispCore& core, int index, TLvCell* list);

}  // namespace zo
