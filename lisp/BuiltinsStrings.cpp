// Built-ins that build and take apart strings.

#include "lisp/LvBuiltin.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvText.h"

#include <string>

namespace zo {
namespace {

// Strings contribute their text, every other value its printed form.
TLvCell* Strcat(const TLvBuiltinCall& call) {
  std::string text;
  const int count = ListLength(call.arguments);
  for (int i = 0; i < count; ++i) {
    const TLvCell* value = TLvCell::Eval(NthElement(call.core, i, call.arguments));
    const std::string printed = TLvCell::PrintString(value);
    const std::string_view trimmed = TrimBlanks(printed);
    if (!trimmed.empty() && trimmed.front() == '"') {
      if (trimmed.size() >= 2) text += trimmed.substr(1, trimmed.size() - 2);
    } else {
      text += trimmed;
    }
  }
  TLvCell* result = call.CMM().NewTempCell(TLvTag::Str);
  result->SetStr(text);
  return result;
}

const TLvBuiltin kStringBuiltins[] = {
    {"strcat", "(strcat string1..stringn)", "STRCAT", Strcat},
};

}  // namespace

std::span<const TLvBuiltin> StringBuiltins() { return kStringBuiltins; }

}  // namespace zo
