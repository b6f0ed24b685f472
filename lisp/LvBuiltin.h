#pragma once
// Built-ins of the rule language. Each group file (BuiltinsNumbers.cpp,
// BuiltinsLists.cpp, BuiltinsControl.cpp, BuiltinsStrings.cpp,
// BuiltinsFiles.cpp, BuiltinsDialogs.cpp, BuiltinsSystem.cpp) declares its
// built-ins in one table:
//
//   const TLvBuiltin kListBuiltins[] = {
//       {"car", "(car arg)", "CAR", Car},  // name, help text, check name, handler
//       ...
//   };
//   std::span<const TLvBuiltin> ListBuiltins() { return kListBuiltins; }
//
// The core registers the built-ins in the order of the registration list in
// LvBuiltin.cpp; every name of a group table must appear there.
//
// A handler receives its arguments unevaluated (call.arguments, none when
// the call has none) and evaluates what it needs with TLvCell::Eval:
// - Checks: the argument checks of LvArgumentChecks.h, with the entry's
//   check name (call.builtin.checkName); RaiseLispError for other errors.
// - An argument that the call does not supply and that no count check
//   guards: throw ELispMissingArgument (reported as "Errore Interno").
// - Arithmetic faults: ELispIntOverflow, ELispRangeError, ELispFloatFault.
// - Results: a new cell of the temporary pool (call.CMM().NewTempCell, or
//   TLvListBuilder for lists), a shared cell, a cell it was given, or none.
//   A value read from a heap level the handler opened itself (PushHeap) must
//   be copied into a temporary cell before that level closes.

#include "lisp/LispError.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvMemoryBudget.h"
#include "lisp/LvText.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

struct TLvBuiltin;

struct TLvBuiltinCall {
  TLvLispCore& core;
  const TLvBuiltin& builtin;
  TLvCell* arguments;  // the rest of the call form, unevaluated; none without arguments

  TLvCellMemoryManager& CMM() const { return core.CMM(); }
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
std::span<const TLvBuiltin> FileBuiltins();
std::span<const TLvBuiltin> DialogBuiltins();
std::span<const TLvBuiltin> SystemBuiltins();

// (setq s (strcat s a ...)), a ... any forms: the text of s, a string,
// grows in place by the text strcat adds, as the assignment of strcat's
// result writes it over s's value cell (rule R1 of MEMORY.md); copied, a
// string built a piece at a time cost the square of its length. The value
// setq gives; none, with nothing evaluated, for any other assignment.
TLvCell* StrcatOntoItself(TLvCellMemoryManager& cmm, const TLvCell& target, const TLvCell& valueForm);
// Adds a piece to the text strcat builds; a text past the longest a rule
// may make stops the rule before the piece is copied (TLvMemoryBudget).
// Inline: a loop's pass may make several.
inline void AppendStrcatPiece(std::string& text, std::string_view piece) {
  if (TLvMemoryBudget::RefusesText(text.size() + piece.size())) [[unlikely]]
    throw ELispOutOfMemory();
  AppendText(text, piece);
}

// The value of an argument of list (cell or none): an error that does not end
// the evaluation leaves none, with a warning.
TLvCell* EvalListArgument(TLvLispCore& core, TLvCell* argument);
// The element list makes of an argument's value (cell or none): a temporary
// of the evaluation stands for itself, any other value is copied into one.
TLvCell* ListElementOf(TLvCellMemoryManager& cmm, TLvCell* value);

// The built-ins of every group in registration order. Throws
// std::logic_error when a group declares a name the order does not list.
std::vector<const TLvBuiltin*> CoreBuiltins();

// Passes of a while loop beyond which it is taken for a runaway.
inline constexpr int kMaxLoopPasses = 10000;

// The element of a list at a 0-based index (the first for a negative index).
// An index at or beyond the list's length warns and raises ELispError
// "NTH : Indice fuori range" carrying a new INT cell with the index.
TLvCell* NthElement(TLvLispCore& core, int index, TLvCell* list);

}  // namespace zo
