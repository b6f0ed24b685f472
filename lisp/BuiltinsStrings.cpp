// Built-ins that build and take apart strings and convert between strings
// and numbers. Lengths and positions count UTF-16 code units, 1-based: the
// lengths and positions written in stored rules are counted so.

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvBuiltin.h"
#include "lisp/LvBuiltinArguments.h"
#include "lisp/LvCell.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvCollation.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvListBuilder.h"
#include "lisp/LvMemoryBudget.h"
#include "lisp/LvText.h"
#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zo {
namespace {

constexpr TLvTypeSet kStr = TagBit(TLvTag::Str);
constexpr TLvTypeSet kInt = TagBit(TLvTag::Int);
// Digits of rtos beyond what a double holds add nothing.
constexpr int kMaxRtosDigits = 18;

std::string LowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// A printed form without blanks at its ends and without its enclosing double quotes.
std::string UnquotedPrintString(const TLvCell* value) {
  const std::string printed = TLvCell::PrintString(value);
  const std::string_view trimmed = TrimBlanks(printed);
  if (trimmed.empty() || trimmed.front() != '"') return std::string(trimmed);
  return trimmed.size() >= 2 ? std::string(trimmed.substr(1, trimmed.size() - 2)) : std::string();
}

// The number that a text begins with: leading blanks, an optional sign,
// digits with an optional fraction after ".", an optional exponent. The
// longest such beginning counts; a text without one reads as 0.
double LeadingDecimal(std::string_view text) {
  std::size_t pos = 0;
  const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  const bool negative = at(pos) == '-';
  if (at(pos) == '+' || at(pos) == '-') ++pos;
  const std::size_t start = pos;
  std::size_t digits = 0;
  for (; isDigit(at(pos)); ++pos) ++digits;
  if (at(pos) == '.' && (digits > 0 || isDigit(at(pos + 1)))) {
    for (++pos; isDigit(at(pos)); ++pos) ++digits;
  }
  if (digits == 0) return 0.0;
  bool negativeExponent = false;
  if (at(pos) == 'e' || at(pos) == 'E') {
    std::size_t exponent = pos + 1;
    const bool minus = at(exponent) == '-';
    if (at(exponent) == '+' || minus) ++exponent;
    if (isDigit(at(exponent))) {
      negativeExponent = minus;
      for (pos = exponent; isDigit(at(pos));) ++pos;
    }
  }
  double value = 0.0;
  if (std::from_chars(text.data() + start, text.data() + pos, value).ec == std::errc::result_out_of_range) {
    // Too small a number reads as 0; too large a one is an overflow.
    if (!negativeExponent) throw ELispFloatFault::Overflow();
    value = 0.0;
  }
  return negative ? -value : value;
}

// Strings contribute their text, every other value its printed form.
TLvCell* Strcat(const TLvBuiltinCall& call) {
  std::string text;
  const int count = ListLength(call.arguments);
  const TLvCell* link = call.arguments;
  for (int i = 0; i < count; ++i, link = TLvCell::Cdr(link)) {
    const TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
    AppendStrcatPiece(text, IsStrcatText(value) ? value->Name() : UnquotedPrintString(value));
  }
  return NewTempStr(call, std::move(text));
}

// The result keeps the double quotes of the string's printed form: it
// prints like the converted string, while strlen and substr see the quotes.
// The indicator is read as written, not evaluated.
TLvCell* Strcase(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1, 2});
  const TLvCell* string = CheckedArgumentAt(call, 0, kStr);
  const bool upper = ListLength(call.arguments) == 2 && TLvCell::IsTrue(ArgumentAt(call, 1));
  const std::string printed = TLvCell::PrintString(string);
  return NewTempStr(call, upper ? UpperAscii(printed) : LowerAscii(printed));
}

TLvCell* Strlen(const TLvBuiltinCall& call) {
  const TLvCell* string = CheckedArgumentAt(call, 0, kStr);
  return NewTempInt(call, static_cast<std::int32_t>(string->TextLength()));
}

// The third argument is a count of code units, not an end position; without
// it the rest of the text is taken.
TLvCell* Substr(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2, 3});
  const TLvCell* string = CheckedArgumentAt(call, 0, kStr);
  TLvCell* startValue = CheckedArgumentAt(call, 1, kInt);
  if (startValue->IntValue() == 0) CheckArgType(call.builtin.checkName, startValue, call.arguments, 0);
  const std::int64_t count = ListLength(call.arguments) == 3 ? CheckedArgumentAt(call, 2, kInt)->IntValue()
                                                              : std::numeric_limits<std::int64_t>::max();
  const std::int64_t start = std::max<std::int64_t>(startValue->IntValue(), 1) - 1;
  if (count <= 0) return NewTempStr(call, "");
  return NewTempStr(call,
                    string->TextPart(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

TLvCell* Strlsort(const TLvBuiltinCall& call) {
  TLvCell* list = TLvCell::Eval(ArgumentAt(call, 0));
  CheckOperand(call.builtin.checkName, list, TypeSet(TLvTag::List, TLvTag::ListChain));
  std::vector<std::string> texts;
  for (const TLvCell* link = list; link != nullptr; link = TLvCell::Cdr(link)) {
    const TLvCell* element = TLvCell::Car(link);
    // An empty list fails here too: its one position holds nothing.
    CheckArgType(call.builtin.checkName, element, list, kStr);
    texts.push_back(UnquotedPrintString(element));
  }
  std::sort(texts.begin(), texts.end(),
            [](const std::string& a, const std::string& b) { return CollateIgnoringCase(a, b) < 0; });
  TLvListBuilder sorted(call.CMM());
  for (const std::string& text : texts) sorted.AppendCell(NewTempStr(call, text));
  return sorted.List();
}

TLvCell* Pos(const TLvBuiltinCall& call) {
  CheckArgCount(call.builtin.checkName, call.arguments, 2);
  const std::u16string wanted = TextUnits(CheckedArgumentAt(call, 0, kStr)->Name());
  const std::u16string text = TextUnits(CheckedArgumentAt(call, 1, kStr)->Name());
  const std::size_t found = wanted.empty() ? std::u16string::npos : text.find(wanted);
  return NewTempInt(call, found == std::u16string::npos ? 0 : static_cast<std::int32_t>(found) + 1);
}

TLvCell* Atoi(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  const double value = std::nearbyint(LeadingDecimal(CheckedArgumentAt(call, 0, kStr)->Name()));  // half to even
  if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()))
    throw ELispRangeError();
  return NewTempInt(call, static_cast<std::int32_t>(value));
}

TLvCell* Atof(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  TLvCell* result = call.CMM().NewTempCell(TLvTag::Real);
  result->SetReal(LeadingDecimal(CheckedArgumentAt(call, 0, kStr)->Name()));
  return result;
}

TLvCell* Itoa(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  return NewTempStr(call, std::to_string(CheckedArgumentAt(call, 0, kInt)->IntValue()));
}

// Mode 1 writes scientific notation with the digits as significant digits,
// any other mode fixed notation with the digits as decimals.
TLvCell* Rtos(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {2, 3});
  const std::int32_t mode = TLvCell::AsInteger(CheckedArgumentAt(call, 1, kInt));
  const std::int32_t digits =
      ListLength(call.arguments) == 3 ? TLvCell::AsInteger(CheckedArgumentAt(call, 2, kInt)) : 2;
  const double number = TLvCell::AsFloat(CheckedArgumentAt(call, 0, kNumberTypes));
  const char separator = call.core.DecimalSeparator();
  const int clamped = std::clamp(digits, 0, kMaxRtosDigits);
  return NewTempStr(call, mode == 1 ? FormatExponent(number, std::max(clamped, 1), 3, separator)
                                : FormatFixed(number, clamped, separator));
}

// The code of the first code unit, which the first four bytes hold; 0 for
// an empty string.
TLvCell* Ascii(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  const std::u16string units = TextUnits(std::string_view(CheckedArgumentAt(call, 0, kStr)->Name()).substr(0, 4));
  return NewTempInt(call, units.empty() ? 0 : units.front());
}

// The character of the value's low eight bits; empty for 0 and below.
TLvCell* Chr(const TLvBuiltinCall& call) {
  CheckArgCountIn(call.builtin.checkName, call.arguments, {1});
  const std::int32_t value = CheckedArgumentAt(call, 0, kInt)->IntValue();
  if (value <= 0) return NewTempStr(call, "");
  return NewTempStr(call, Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(value & 0xFF))));
}

const TLvBuiltin kStringBuiltins[] = {
    {"strcat", "(strcat string1..stringn)", "STRCAT", Strcat},
    {"strcase", "(strcase string [case_indicator])", "STRCASE", Strcase},
    {"strlen", "(strlen string)", "STRLEN", Strlen},
    {"substr", "(substr initial_position [stop_number])", "SUBSTR", Substr},
    {"strlsort", "", "STRLSORT", Strlsort},
    {"pos", "(pos search_string string)", "POS", Pos},
    {"atoi", "(atoi string)", "ATOI", Atoi},
    {"atof", "(atof string)", "ATOF", Atof},
    {"itoa", "(itoa integer)", "ITOA", Itoa},
    {"rtos", "(rtos float format [decimal])", "RTOS", Rtos},
    {"ascii", "(ascii number)", "ASCII", Ascii},
    {"chr", "(chr integer)", "CHR", Chr},
};

}  // namespace

std::span<const TLvBuiltin> StringBuiltins() { return kStringBuiltins; }

TLvCell* StrcatOntoItself(TLvCellMemoryManager& cmm, const TLvCell& target, const TLvCell& valueForm) {
  // Every setq applying a built-in asks: other built-ins go at the name.
  const TLvCell* head = TLvCell::Car(&valueForm);
  if (!valueForm.IsType(TLvTag::List) || head == nullptr || !head->IsType(TLvTag::Builtin) ||
      std::string_view(head->Name()) != "STRCAT")
    return nullptr;
  const TLvCell* first = TLvCell::Car(TLvCell::Cdr(&valueForm));
  TLvCell* added = TLvCell::Cdr(TLvCell::Cdr(&valueForm));
  if (first == nullptr || !first->IsType(TLvTag::Sym) || added == nullptr || !SameName(first->Name(), target.Name()))
    return nullptr;
  TLvCell* symbol = cmm.FindVariable(target.Name());
  TLvCell* own = symbol != nullptr ? symbol->Value() : nullptr;
  if (!IsStrcatText(own) || own->IsShared()) return nullptr;
  std::string text;
  std::string joined;
  bool unchanged = false;
  {
    // A form among the pieces may write s over or bind it anew: strcat took
    // its text as it stood before them. The text as read ends before s
    // grows, which would otherwise save the whole of it again at each pass.
    const TLvCell::TTextAsRead asRead(*own);
    for (const TLvCell* link = added; link != nullptr; link = TLvCell::Cdr(link)) {
      const TLvCell* value = TLvCell::Eval(TLvCell::Car(link));
      AppendStrcatPiece(text, IsStrcatText(value) ? value->Name() : UnquotedPrintString(value));
    }
    unchanged = asRead.Unchanged() && symbol->Value() == own;
    if (!unchanged) {
      joined = asRead.Text();
      AppendStrcatPiece(joined, text);
    }
  }
  if (unchanged) {
    if (!text.empty()) own->AppendStr(text);
    return own;
  }
  // strcat's result bound as setq binds it.
  TLvCell* result = cmm.NewTempCell(TLvTag::Str);
  result->TakeStr(std::move(joined));
  symbol->SetInnermostValue(result);
  return result;
}

}  // namespace zo
