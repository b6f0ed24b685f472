// Built-ins that show message and input dialogs through the dialogs the host
// installed in the core (TLvDialogs); without them nothing is shown.

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvBuiltinArguments.h"
#include "lisp/LvCell.h"
#include "lisp/LvDialogs.h"
#include "lisp/LvLispCore.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace zo {
namespace {

// The data types of inputbox.
constexpr std::int32_t kInputText = 1;
constexpr std::int32_t kInputInteger = 2;
// messagebox reports too few arguments as this many required.
constexpr int kMessageBoxArgumentsReported = 100;

// A decimal integer as typed: optional leading blanks and sign, digits, nothing after.
std::optional<std::int32_t> TypedInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

TLvCell* ShowMessage(const TLvBuiltinCall& call) {
  if (call.arguments == nullptr) return TLvCell::SharedNil();
  const std::string text = TLvCell::AsText(TLvCell::Eval(TLvCell::Car(call.arguments)));
  if (TLvDialogs* dialogs = call.core.Dialogs()) dialogs->ShowMessage(text);
  return TLvCell::SharedNil();
}

// Each argument is evaluated twice, once for its check and once for its
// value: stored rules with side effects in these arguments count on both.
TLvCell* MessageBox(const TLvBuiltinCall& call) {
  if (ListLength(call.arguments) < 3)
    CheckArgCount(call.builtin.checkName, call.arguments, kMessageBoxArgumentsReported);
  TLvCell* message = ArgumentAt(call, 0);
  TLvCell* caption = ArgumentAt(call, 1);
  TLvCell* style = ArgumentAt(call, 2);
  const TLvTypeSet textTypes = TypeSet(TLvTag::Str, TLvTag::Sym, TLvTag::Ref);
  CheckOperand(call.builtin.checkName, TLvCell::Eval(message), textTypes);
  CheckOperand(call.builtin.checkName, TLvCell::Eval(caption), textTypes);
  CheckOperand(call.builtin.checkName, TLvCell::Eval(style), TypeSet(TLvTag::Int, TLvTag::Sym, TLvTag::Ref));
  const std::string messageText = TLvCell::AsText(TLvCell::Eval(message));
  const std::string captionText = TLvCell::AsText(TLvCell::Eval(caption));
  const std::int32_t styleBits = TLvCell::AsInteger(TLvCell::Eval(style));
  if (styleBits < 0) throw ELispRangeError();
  TLvDialogs* dialogs = call.core.Dialogs();
  return NewTempInt(call, dialogs != nullptr ? dialogs->MessageBox(messageText, captionText, styleBits) : 0);
}

// Asks for a text (data type 1) or an integer (2). After the count check
// every failure answers nil and lets the evaluation go on.
TLvCell* InputBox(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 4);
  try {
    CheckedArgumentAt(call, 0, TagBit(TLvTag::Str));
    CheckedArgumentAt(call, 1, TagBit(TLvTag::Str));
    CheckedArgumentAt(call, 2, TagBit(TLvTag::Int));
    // The data type is read from the argument as written.
    const std::int32_t dataType = TLvCell::AsInteger(ArgumentAt(call, 2));
    std::string text;
    if (dataType == kInputText) text = TLvCell::AsText(CheckedArgumentAt(call, 3, TagBit(TLvTag::Str)));
    if (dataType == kInputInteger)
      text = std::to_string(TLvCell::AsInteger(CheckedArgumentAt(call, 3, TagBit(TLvTag::Int))));
    const std::string title = TLvCell::AsText(TLvCell::Eval(ArgumentAt(call, 0)));
    const std::string prompt = TLvCell::AsText(TLvCell::Eval(ArgumentAt(call, 1)));
    TLvDialogs* dialogs = call.core.Dialogs();
    if (dialogs == nullptr || !dialogs->InputDialog(title, prompt, text)) return TLvCell::SharedNil();
    if (dataType == kInputText) return NewTempStr(call, text);
    if (dataType == kInputInteger) {
      if (const std::optional<std::int32_t> value = TypedInteger(text)) return NewTempInt(call, *value);
    }
    return TLvCell::SharedNil();
  } catch (const std::exception& error) {
    if (EndsEvaluation(error)) throw;
    return TLvCell::SharedNil();
  }
}

const TLvBuiltin kDialogBuiltins[] = {
    {"showmessage", "(showmessage message_string)", "SHOWMESSAGE", ShowMessage},
    {"messagebox", "(messagebox message caption mode)", "MESSAGEBOX", MessageBox},
    {"inputbox", "(inputbox title prompt data_type initial_value)", "inputbox", InputBox},
};

}  // namespace

std::span<const TLvBuiltin> DialogBuiltins() { return kDialogBuiltins; }

}  // namespace zo
