/*
 * Turns rule text into cells. NextToken cuts one token at a time off the front of a view that the
 * reading functions pass on by reference, so each leaves the text just past what it used. ReadList
 * builds chains in the reader pool, calling itself at "(" and ParseAtom for names and numbers,
 * while an apostrophe is first rewritten as the text of a quote form and read from there. ReadForm
 * ties this to the manager's cache of forms already read.
 */
#include "lisp/LvReader.h"

#include "lisp/LispError.h"
#include "lisp/LvArgumentChecks.h"
#include "lisp/LvCellMemoryManager.h"
#include "lisp/LvLispCore.h"
#include "lisp/LvStackGuard.h"
#include "lisp/LvText.h"
#include "platform/FilePath.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace zo {
namespace {

bool IsDelimiter(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The token as a decimal number: optional sign, digits, an optional fraction
// after ".", an optional exponent. "." is the decimal mark whatever the locale.
std::optional<double> ParseDecimal(std::string_view token) {
  std::size_t pos = 0;
  const auto digits = [&] {
    const std::size_t start = pos;
    while (pos < token.size() && IsDecimalDigit(token[pos])) ++pos;
    return pos - start;
  };
  bool negative = false;
  if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) negative = token[pos++] == '-';
  const std::size_t numberStart = pos;
  std::size_t mantissaDigits = digits();
  if (pos < token.size() && token[pos] == '.') {
    ++pos;
    mantissaDigits += digits();
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, while "." and "-" are no
  // numbers.
  if (mantissaDigits == 0) return std::nullopt;
  if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
    ++pos;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) ++pos;
    if (digits() == 0) return std::nullopt;
  }
  if (pos != token.size()) return std::nullopt;
  double value = 0.0;
  // from_chars accepts no leading plus, so the sign is left out here and applied at the end. A
  // value beyond double, such as 1e999, gives no number.
  const auto [end, error] = std::from_chars(token.data() + numberStart, token.data() + pos, value);
  if (error != std::errc() || end != token.data() + pos || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

// Appends after the known last link of a chain; returns the new last link.
TLvCell* AppendLink(TLvCellMemoryManager& manager, TLvCell*& head, TLvCell* last, TLvCell* item,
                    bool inReaderPool) {
  const auto make = [&](TLvTag tag) {
    return inReaderPool ? manager.NewReaderCell(tag) : manager.NewTempCell(tag);
  };
  // The head cell carries the first item itself, so last matters only once a head exists: three
  // items take one List cell and two ListChain cells.
  if (head == nullptr) {
    head = make(TLvTag::List);
    head->SetCar(item);
    return head;
  }
  TLvCell* link = make(TLvTag::ListChain);
  link->SetCar(item);
  last->SetCdr(link);
  return link;
}

TLvCell* AppendToList(TLvCellMemoryManager& manager, TLvCell* item, TLvCell* list, bool inReaderPool) {
  if (item == nullptr) return list;
  // Each call walks the whole chain to its end; ReadList keeps the last link instead.
  TLvCell* last = list;
  while (TLvCell::Cdr(last) != nullptr) last = TLvCell::Cdr(last);
  AppendLink(manager, list, last, item, inReaderPool);
  return list;
}

// The text of a quote form for the apostrophe just taken from text.
std::string QuoteFormText(std::string_view& text) {
  // Both callers check that text is not empty, which front() needs. For '(a b) the result is
  // "(quote ( a b ))".
  std::string quoted;
  if (text.front() == '(') {
    ReadFormText(text, quoted);
  } else {
    NextToken(text, quoted);
  }
  return "(quote " + quoted + ")";
}

}  // namespace

bool NextToken(std::string_view& text, std::string& token) {
  token.clear();
  while (!text.empty() && IsDelimiter(text.front())) text.remove_prefix(1);
  std::size_t taken = 0;
  while (taken < text.size()) {
    const char c = text[taken];
    if (c == ';') {
      // Whatever the token had gathered goes with the comment.
      SkipComment(text);
      taken = 0;
      continue;
    }
    if (c == '(' || c == ')') {
      // A parenthesis is a token only by itself: "foo)" gives foo first and leaves ")" for the
      // next call.
      if (taken == 0) taken = 1;
      break;
    }
    ++taken;
    // A quote or apostrophe ends the token and stays in it, so a lone one announces a literal or a
    // quote form.
    if (c == '"' || c == '\'' || IsDelimiter(c)) break;
  }
  token = TrimBlanks(text.substr(0, taken));
  text.remove_prefix(taken);
  return !token.empty();
}

void SkipComment(std::string_view& text) {
  const std::size_t lineEnd = text.find('\n');
  // The blanks after the comment must go here: NextToken is past its own skipping, and would take
  // a leading blank for an empty token, which means the end of the text.
  text = lineEnd == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(lineEnd + 1));
}

std::string ReadStringLiteral(std::string_view& text) {
  // The opening quote is already taken. Blanks, parentheses and semicolons are kept as they stand,
  // and a backslash does not escape a quote.
  const std::size_t close = text.find('"');
  if (close == std::string_view::npos)
    RaiseLispError(FormatMessage("Stringa non terminata : %s", {text}), nullptr);
  std::string literal(text.substr(0, close));
  text.remove_prefix(close + 1);
  return literal;
}

void ReadFormText(std::string_view& text, std::string& form) {
  // Nested apostrophes come back here through QuoteFormText, so each level checks the stack.
  CheckStackDepth();
  form.clear();
  int depth = 0;
  std::string token;
  while (NextToken(text, token)) {
    if (token == "\"") {
      token = '"' + ReadStringLiteral(text) + '"';
    } else if (token == ";") {
      SkipComment(text);
      continue;
    } else if (token == "'" && !text.empty()) {
      token = QuoteFormText(text);
    }
    // The form gathered so far is trimmed before each token is added after a
    // blank. Tokens carry no blanks at their ends, so trimming only ever
    // drops the blank before the first token, once a second one follows.
    if (!form.empty() && form.front() == ' ') form.erase(0, 1);
    form += ' ';
    form += token;
    if (token == "(") {
      ++depth;
    } else if (token == ")" && --depth == 0) {
      // Stops at the ")" that closes the outermost "(": "(a) (b)" leaves " (b)" in text. Without
      // parentheses the loop runs to the end of the text.
      break;
    }
  }
  if (depth > 0) RaiseLispError(FormatMessage("Lista non terminata : %s", {form}), nullptr);
  if (depth < 0) RaiseLispError(FormatMessage("Troppe parentesi chiuse : %s", {form}), nullptr);
}

TLvCell* ReadList(TLvCellMemoryManager& manager, std::string_view& text) {
  CheckStackDepth();
  TLvCell* head = nullptr;
  TLvCell* last = nullptr;
  std::string token;
  // The outer call reads on after a closed list, so "(a) (b)" gives a chain of two lists; a nested
  // call ends at its ")".
  while (NextToken(text, token)) {
    TLvCell* item = nullptr;
    if (token == "(") {
      item = ReadList(manager, text);
      // An empty list comes back as null, which would be skipped below; the shared nil keeps its
      // place, so "(a () b)" has three items.
      if (item == nullptr) item = TLvCell::SharedNil();
    } else if (token == ")") {
      break;
    } else if (token == "\"") {
      item = manager.NewReaderCell(TLvTag::Str);
      item->SetStr(ReadStringLiteral(text));
    } else if (token == "'" && !text.empty()) {
      const std::string quoted = QuoteFormText(text);
      std::string_view quotedText = quoted;
      // ReadList wraps the quote form in a chain of one item, and Car takes it out.
      item = TLvCell::Car(ReadList(manager, quotedText));
    } else {
      item = ParseAtom(manager, token);
    }
    if (item != nullptr) last = AppendLink(manager, head, last, item, true);
  }
  return head;
}

TLvCell* ParseAtom(TLvCellMemoryManager& manager, const std::string& token) {
  if (!token.empty() && (token.front() == '"' || token.back() == '"'))
    RaiseLispError(FormatMessage("Stringa non corretta : %s", {token}), nullptr);
  constexpr TLvTypeSet kNames = TypeSet(TLvTag::Sym, TLvTag::Ref, TLvTag::Builtin, TLvTag::External,
                                        TLvTag::Command, TLvTag::Function, TLvTag::Type);
  // Names already defined come before numbers, nil and t.
  if (TLvCell* found = manager.FindSymbol(token, kNames)) {
    if (found->IsType(TLvTag::Function)) {
      // A function enters the form by name, through a new cell; the other kinds found are linked
      // as the cells themselves.
      TLvCell* reference = manager.NewReaderCell(TLvTag::FunctionRef);
      reference->SetName(found->Name());
      return reference;
    }
    manager.NoteReaderLink(*found);
    return found;
  }
  if (const std::optional<double> number = ParseDecimal(token)) {
    TLvCell* cell = manager.NewReaderCell(TLvTag::Int);
    // The value decides the type, not the spelling: "3.0" and "1e3" become the integers 3 and
    // 1000, "2.5" a real. A whole number outside 32 bits, such as 3000000000, raises an error.
    if (*number != std::trunc(*number)) {
      cell->SetReal(*number);
    } else {
      if (*number < std::numeric_limits<std::int32_t>::min() ||
          *number > std::numeric_limits<std::int32_t>::max())
        throw ELispRangeError();
      cell->SetInt(static_cast<std::int32_t>(*number));
    }
    return cell;
  }
  if (EqualsIgnoringCase(token, "nil")) return manager.NewReaderCell(TLvTag::Nil);
  if (EqualsIgnoringCase(token, "t")) return manager.NewReaderCell(TLvTag::T);
  TLvCell* symbol = manager.NewReaderCell(TLvTag::Sym);
  symbol->SetName(token);
  return symbol;
}

TLvCell* AppendToReaderList(TLvCellMemoryManager& manager, TLvCell* item, TLvCell* list) {
  return AppendToList(manager, item, list, true);
}

TLvCell* AppendToTempList(TLvCellMemoryManager& manager, TLvCell* item, TLvCell* list) {
  return AppendToList(manager, item, list, false);
}

TLvCell* TLvLispCore::ReadForm(TLvCellMemoryManager& manager, std::string& formText) {
  std::string_view text = formText;
  if (!manager.CacheEnabled()) {
    TLvCell* chain = ReadList(manager, text);
    formText = std::string(text);
    return chain;
  }
  if (const auto* cached = manager.FindCachedForm(formText)) {
    // A repeated text gets the same chain again, not a copy.
    TLvCell* chain = cached->chain;
    formText = cached->remaining;
    return chain;
  }
  TLvCell* chain = ReadList(manager, text);
  // text views the characters of formText, which is also the cache key, so the rest is copied out
  // and the form stored before formText changes.
  std::string remaining(text);
  manager.StoreCachedForm(formText, chain, remaining);
  formText = std::move(remaining);
  return chain;
}

}  // namespace zo
