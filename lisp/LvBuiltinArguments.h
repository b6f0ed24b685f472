#pragma once
// Small steps that many built-in handlers share: taking an argument as
// written or evaluated and checked, and making the usual result cells.

#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"

#include <cstdint>
#include <string>

namespace zo {

// The argument at a 0-based position as written. A call that does not
// supply it throws ELispMissingArgument (reported as "Errore Interno").
TLvCell* ArgumentAt(const TLvBuiltinCall& call, int index);

// The value of that argument, checked with CheckArgType to be of the kinds;
// the message names the call's arguments.
TLvCell* CheckedArgumentAt(const TLvBuiltinCall& call, int index, TLvTypeSet types);

// New results in the temporary pool; the string takes the text over.
TLvCell* NewTempStr(TLvCellMemoryManager& cmm, std::string text);
TLvCell* NewTempStr(const TLvBuiltinCall& call, std::string text);
TLvCell* NewTempInt(const TLvBuiltinCall& call, std::int32_t value);

// A string strcat takes as its text as it stands: one that begins with a
// double quote, like any other value, is taken in its printed form.
inline bool IsStrcatText(const TLvCell* value) {
  return value != nullptr && value->IsType(TLvTag::Str) && (value->Name().empty() || value->Name().front() != '"');
}

}  // namespace zo
