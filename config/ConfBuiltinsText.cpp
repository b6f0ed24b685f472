// LV_* built-ins of texts: translations by number, letter case, replacement,
// number pictures, the two choice built-ins that answer nil, and debug output.

#include <cctype>
#include <string>

#include "app/EnvironmentBlock.h"
#include "app/modules/Texts.h"
#include "config/ConfBuiltinArgs.h"
#include "config/ConfBuiltins.h"
#include "config/NumberPattern.h"
#include "lisp/LvLispCore.h"

namespace zo::conf_builtins {
namespace {

using namespace conf_args;

// Only a to z move and the length stays the same, so bytes of accented or multi-byte letters pass
// as they are. StringReplace needs this to use positions of the folded text in the original.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One text argument, mapped letter by letter; a type error warns and gives nil.
template <typename Map>
TLvCell* MapLetters(std::string_view name, TLvCell* arguments, Map map) {
  // The count check stands outside Guarded, so a wrong number of arguments does not take the
  // warn-and-nil way of a wrong type.
  CheckArgCount(name, arguments, 1);
  return Guarded([&] {
    Check(name, arguments, 0, kStr);
    std::string text = Text(arguments, 0);
    for (char& c : text) c = map(c);
    return NewStr(text);
  });
}

TLvCell* TextInCurrentLanguage(std::string_view name, TLvCell* arguments, std::string (*lookup)(int)) {
  CheckArgCount(name, arguments, 1);
  return Guarded([&] {
    Check(name, arguments, 0, kInt);
    return NewStr(lookup(Integer(arguments, 0)));
  });
}

TLvCell* TextInLanguage(std::string_view name, TLvCell* arguments, std::string (*lookup)(int, int)) {
  CheckArgCount(name, arguments, 2);
  return Guarded([&] {
    Check(name, arguments, 0, kInt);
    Check(name, arguments, 1, kInt);
    // The language comes first and the text number second, both in the rule's call and in the
    // lookup.
    const int language = Integer(arguments, 0);
    return NewStr(lookup(language, Integer(arguments, 1)));
  });
}

char FirstOr(const std::string& text, char fallback) { return text.empty() ? fallback : text[0]; }

}  // namespace

TLvCell* Trad(TLvCell* arguments) { return TextInCurrentLanguage("LV_Trad", arguments, TextById); }
TLvCell* TradU(TLvCell* arguments) { return TextInCurrentLanguage("LV_TradU", arguments, UserTextById); }
TLvCell* TradL(TLvCell* arguments) { return TextInLanguage("LV_TradL", arguments, TextByIdInLanguage); }
TLvCell* TradUL(TLvCell* arguments) { return TextInLanguage("LV_TradUL", arguments, UserTextByIdInLanguage); }

TLvCell* Uppercase(TLvCell* arguments) { return MapLetters("LV_Uppercase", arguments, AsciiUpper); }
TLvCell* Lowercase(TLvCell* arguments) { return MapLetters("LV_Lowercase", arguments, AsciiLower); }

// Searches without regard to ASCII case in folded copies, but cuts the kept pieces from the
// original, so their case survives. Inserted text is not searched again. With "Red red", "RED" and
// "x" the matches are at 0 and 4 and the result is "x x".
TLvCell* StringReplace(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_StringReplace";
  CheckArgCount(kName, arguments, 3);
  for (int i = 0; i < 3; ++i) Check(kName, arguments, i, kStr);
  const std::string text = Text(arguments, 0);
  const std::string old = Text(arguments, 1);
  const std::string replacement = Text(arguments, 2);
  // An empty search text is found at every position and would never move from forward, so the loop
  // would not end.
  if (old.empty()) return NewStr(text);
  std::string folded = text, foldedOld = old;
  for (char& c : folded) c = AsciiUpper(c);
  for (char& c : foldedOld) c = AsciiUpper(c);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = folded.find(foldedOld); at != std::string::npos; at = folded.find(foldedOld, from)) {
    out.append(text, from, at - from);
    out += replacement;
    from = at + old.size();
  }
  out.append(text, from);
  return NewStr(out);
}

TLvCell* FormatFloat(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_FormatFloat";
  CheckArgCount(kName, arguments, 2);
  return Guarded([&] {
    Check(kName, arguments, 0, kStr);
    Check(kName, arguments, 1, kNumber);
    const std::string format = Text(arguments, 0);
    const TEnvironmentBlock& env = EnvBlock();
    // Only the first character of each separator text counts; an empty one falls back to a point
    // for decimals and a comma for thousands.
    return NewStr(FormatNumberPattern(format, Float(arguments, 1), FirstOr(env.DecimalSeparator, '.'),
                                      FirstOr(env.ThousandSeparator, ',')));
  });
}

// The arguments are not looked at, so no count or type is checked and every call gives nil.
TLvCell* Scegli(TLvCell*) { return nullptr; }

TLvCell* DebugMsg(TLvCell* arguments) {
  constexpr std::string_view kName = "LV_DebugMsg";
  CheckArgCount(kName, arguments, 1);
  Check(kName, arguments, 0, kStr);
  TLvLispCore* core = TLvLispCore::Current();
  // With no core or no error handler there is nobody to tell, and the answer is nil as after a
  // message.
  if (core == nullptr || !core->OnError) return nullptr;
  const std::string text = Text(arguments, 0);
  try {
    const std::string& context = core->Context();
    // With the context "A" and the text "hi" the handler gets "F=(A):  hi"; with no context it
    // gets the text after one blank.
    const std::string message = (context.empty() ? std::string() : "F=(" + context + "): ") + " " + text;
    core->OnError(message, nullptr);
    // The warning carries the bare text and comes second, so a handler that throws also skips it.
    core->Warning(text);
  } catch (...) {
    // the debug channel never stops a rule
  }
  return nullptr;
}

}  // namespace zo::conf_builtins
