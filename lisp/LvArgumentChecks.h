#pragma once
// The argument checks of built-ins and host functions. The check name fills
// the first placeholder of each message (usually the built-in's name in upper
// case). A failed check writes its message as the current core's warning and
// raises ELispError; values and argument chains appear in their printed form.

#include "lisp/LvCell.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace zo {

// The type test: the set has kAnyTag, or the value is missing and the set
// holds NIL, or the value's tag is in the set.
bool PassesTypeTest(const TLvCell* value, TLvTypeSet types);

// Exactly count arguments.
void CheckArgCount(std::string_view checkName, TLvCell* arguments, int count);
// One of the allowed counts.
void CheckArgCountIn(std::string_view checkName, TLvCell* arguments, std::initializer_list<int> counts);
// One of the allowed counts, and then the value's type.
void CheckArgCountAndType(std::string_view checkName, const TLvCell* value, const TLvCell* arguments,
                          TLvTypeSet types, std::initializer_list<int> counts);
void CheckOperand(std::string_view checkName, const TLvCell* value, TLvTypeSet types);
// The context (usually the argument chain; cell or none) is named in the message.
void CheckArgType(std::string_view checkName, const TLvCell* value, const TLvCell* context, TLvTypeSet types);

// Writes the message as the current core's warning, then raises ELispError
// with the message and the cell (cell or none).
[[noreturn]] void RaiseLispError(const std::string& message, TLvCell* cell);

}  // namespace zo
