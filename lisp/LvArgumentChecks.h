#pragma once
// The argument checks of built-ins and host functions. The check name fills
// the first placeholder of each message (usually the built-in's name in upper
// case). A failed check writes its message as the current core's warning and
// raises ELispError; values and argument chains appear in their printed form.
// Every call of a built-in runs them, so the passing case is decided inline
// and only a failure leaves for the message building.

#include "lisp/LvCell.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zo {

// The type test: the set has kAnyTag, or the value is missing and the set
// holds NIL, or the value's tag is in the set.
inline bool PassesTypeTest(const TLvCell* value, TLvTypeSet types) {
  if ((types & kAnyTag) != 0) return true;
  if (value == nullptr) return (types & TagBit(TLvTag::Nil)) != 0;
  return InTypeSet(value->Tag(), types);
}

// The failures of the checks below: each warns and raises.
namespace argument_checks {
[[noreturn]] void FailArgCount(std::string_view checkName, TLvCell* arguments, int count);
[[noreturn]] void FailArgCountIn(std::string_view checkName, TLvCell* arguments);
[[noreturn]] void FailArgCountAndType(std::string_view checkName, const TLvCell* value,
                                      const TLvCell* arguments, bool countAllowed);
[[noreturn]] void FailOperand(std::string_view checkName, const TLvCell* value);
[[noreturn]] void FailArgType(std::string_view checkName, const TLvCell* value, const TLvCell* context);

inline bool CountAllowed(const TLvCell* arguments, std::initializer_list<int> counts) {
  return std::find(counts.begin(), counts.end(), ListLength(arguments)) != counts.end();
}
}  // namespace argument_checks

// The cells of an argument chain holding count arguments or fewer (down to
// one), read while they are counted: a built-in run at every step of a rule
// walks its chain once, not once for the count and again for the forms.
// None when the chain holds more, or is not a list (ListLength's count of it
// decides then, and fails).
template <int kCount>
[[gnu::always_inline]] inline std::array<TLvCell*, kCount> ArgumentLinks(TLvCell* arguments) {
  std::array<TLvCell*, kCount> links{};
  const bool chain = arguments != nullptr && (arguments->IsType(TLvTag::List) || arguments->IsType(TLvTag::ListChain) ||
                                              arguments->IsType(TLvTag::Function));
  if (!chain) return links;
  links[0] = arguments;
  for (int i = 1; i < kCount; ++i) links[i] = TLvCell::Cdr(links[i - 1]);
  if (TLvCell::Cdr(links[kCount - 1]) != nullptr) links = {};
  return links;
}

// Exactly count arguments.
inline void CheckArgCount(std::string_view checkName, TLvCell* arguments, int count) {
  if (ListLength(arguments) != count) argument_checks::FailArgCount(checkName, arguments, count);
}
// One of the allowed counts.
inline void CheckArgCountIn(std::string_view checkName, TLvCell* arguments,
                            std::initializer_list<int> counts) {
  if (!argument_checks::CountAllowed(arguments, counts))
    argument_checks::FailArgCountIn(checkName, arguments);
}
// One of the allowed counts, and then the value's type.
inline void CheckArgCountAndType(std::string_view checkName, const TLvCell* value, const TLvCell* arguments,
                                 TLvTypeSet types, std::initializer_list<int> counts) {
  const bool countAllowed = argument_checks::CountAllowed(arguments, counts);
  if (!countAllowed || !PassesTypeTest(value, types))
    argument_checks::FailArgCountAndType(checkName, value, arguments, countAllowed);
}
inline void CheckOperand(std::string_view checkName, const TLvCell* value, TLvTypeSet types) {
  if (!PassesTypeTest(value, types)) argument_checks::FailOperand(checkName, value);
}
// The context (usually the argument chain; cell or none) is named in the message.
inline void CheckArgType(std::string_view checkName, const TLvCell* value, const TLvCell* context,
                         TLvTypeSet types) {
  if (!PassesTypeTest(value, types)) argument_checks::FailArgType(checkName, value, context);
}

// Writes the message as the current core's warning, then raises ELispError
// with the message and the cell (cell or none).
[[noreturn]] void RaiseLispError(const std::string& message, TLvCell* cell);

}  // namespace zo
