/*
 * Turns the text of a filter condition into a tree of nodes and evaluates that tree against rows.
 * The constructor runs a recursive descent parser that reads one token ahead, resolves field names
 * through the caller's resolver and fits literals to the field they are compared with, so that
 * evaluating a row parses nothing. Matches walks the tree in three-valued logic, with a Null
 * variant standing for unknown, and accepts a row only when the root comes out true. Spans of
 * numbers compared with single-precision fields are gathered during the parse and moved out after
 * it.
 */
#include "platform/FilterExpression.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "platform/DatabaseError.h"
#include "platform/FilePath.h"
#include "platform/TextCompare.h"

namespace zo {

// The layout of children depends on kind: Compare, Like, And and Or have two, IsNull and Not have
// one, and In has the tested value first and the list after it. A fresh node is a Null literal,
// which is how the word NULL is represented.
struct TFilterExpression::TNode {
  enum class TKind { Literal, Field, Compare, IsNull, Like, In, And, Or, Not };
  TKind kind = TKind::Literal;
  TVariant literal;
  int field = -1;
  std::string fieldName;  // as the condition names it
  // A field's rule; for a comparison, LIKE and IN the rule of its first field.
  TTextRule textRule;
  // A field's type; for a comparison and IN that of its first field.
  TFieldType fieldType = TFieldType::Unknown;
  // Empty for every other node, so a test for emptiness tells the number 5 from the text '5'.
  std::string numberText;  // a number literal as written
  TFilterExpression::TTextSpan numberSpan;  // and where it stands in the text, its sign included
  std::string op;  // comparison operator
  // Set for IS NOT NULL, NOT LIKE and NOT IN; a NOT in front of a condition becomes a node of its
  // own.
  bool negated = false;
  std::vector<std::unique_ptr<TNode>> children;
};

namespace {

using TNode = TFilterExpression::TNode;
using TKind = TNode::TKind;

// Only a Word can act as a keyword. A bracketed or double-quoted token is a Name, so [and] is
// looked up as a field and never joins two conditions.
struct TToken {
  enum class TType { End, Word, Name, Text, Number, Symbol } type = TType::End;
  std::string text;
};

class TParser {
 public:
  // Reads the first token, since each parse method expects token_ to be the first one not yet
  // consumed. The parser keeps a view and a reference, so the text and the resolver must outlive
  // it.
  TParser(std::string_view text, const TFilterExpression::TFieldResolver& resolve)
      : text_(text), resolve_(resolve) {
    Advance();
  }

  std::unique_ptr<TNode> ParseAll() {
    auto node = ParseOr();
    // ParseOr stops at the first token it cannot use. Without this check "a = 1 b" would be
    // accepted as "a = 1" and the rest dropped.
    if (token_.type != TToken::TType::End) Fail("unexpected \"" + token_.text + "\"");
    return node;
  }

  // Empties the parser's list, so call it once, after ParseAll has filled it.
  std::vector<TFilterExpression::TTextSpan> TakeSingleLiterals() { return std::move(singleLiterals_); }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EDatabaseError("Invalid filter expression (" + what + "): " + std::string(text_));
  }

  bool IsWord(std::string_view word) const {
    return token_.type == TToken::TType::Word && EqualsIgnoringCase(token_.text, word);
  }
  bool IsSymbol(std::string_view symbol) const {
    return token_.type == TToken::TType::Symbol && token_.text == symbol;
  }
  void Expect(std::string_view symbol) {
    if (!IsSymbol(symbol)) Fail("\"" + std::string(symbol) + "\" expected");
    Advance();
  }

  // Replaces token_ with the next token, leaving tokenStart_ at its first character and pos_ just
  // after its last. At the end of the text the token stays of type End, and further calls are
  // harmless.
  void Advance() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    token_ = {};
    tokenStart_ = pos_;
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (c == '\'') {
      token_.type = TToken::TType::Text;
      token_.text = Quoted('\'');
    } else if (c == '"') {
      token_.type = TToken::TType::Name;
      token_.text = Quoted('"');
    } else if (c == '[') {
      token_.type = TToken::TType::Name;
      token_.text = Quoted(']');
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
      token_.type = TToken::TType::Number;
      const std::size_t start = pos_;
      // Digits and points are taken loosely: "1.2.3" becomes one token, which Number then refuses
      // as a whole.
      while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
        ++pos_;
      // An exponent, as SQL writes one ("1e20", "2.5E-3"): its letter, an
      // optional sign and at least one digit, or the number reads as bad.
      if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      }
      token_.text = text_.substr(start, pos_ - start);
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      token_.type = TToken::TType::Word;
      const std::size_t start = pos_;
      while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                                     text_[pos_] == '$' || static_cast<unsigned char>(text_[pos_]) >= 0x80))
        ++pos_;
      token_.text = text_.substr(start, pos_ - start);
    } else {
      token_.type = TToken::TType::Symbol;
      static constexpr std::string_view kTwoCharacter[] = {"<>", "<=", ">=", "!="};
      // Pairs are tried first, or "<=" would be read as "<" followed by "=". On the last character
      // substr gives a single character, which equals no pair.
      for (std::string_view symbol : kTwoCharacter)
        if (text_.substr(pos_, 2) == symbol) token_.text = symbol;
      if (token_.text.empty()) {
        if (std::string_view("=<>(),-").find(c) == std::string_view::npos) Fail(std::string("\"") + c + "\"");
        token_.text = std::string(1, c);
      }
      pos_ += token_.text.size();
    }
  }

  // A quoted token; a doubled closing character stands for itself.
  std::string Quoted(char close) {
    std::string value;
    // Starts on the opening quote and leaves pos_ after the closing one. In 'it''s' the quote
    // after "it" is followed by another, so one is kept and the scan goes on; the final quote has
    // no twin and ends the token, giving it's.
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] == close) {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == close) {
          value += close;
          ++pos_;
          continue;
        }
        ++pos_;
        return value;
      }
      value += text_[pos_];
    }
    Fail("unterminated quote");
  }

  std::unique_ptr<TNode> Binary(TKind kind, std::unique_ptr<TNode> left, std::unique_ptr<TNode> right) {
    auto node = std::make_unique<TNode>();
    node->kind = kind;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return node;
  }

  // "<", "<=", ">" and ">=" on a field whose order on the server memory
  // cannot follow would list other rows than the server's.
  void RefuseOrderUnknown(const TNode& node) const {
    // Equality needs no order, so only the other operators are checked. Both sides are looked at,
    // because either may be a field, while WithFieldRule takes its rule from the first one alone.
    if (node.op == "=" || node.op == "<>") return;
    for (const auto& child : node.children) {
      if (child->kind != TKind::Field || child->textRule.orderKnown) continue;
      throw EDatabaseError("A comparison of order on " + child->fieldName +
                           " cannot be evaluated: the server orders this column otherwise than memory can: " +
                           std::string(text_));
    }
  }

  // The texts of a comparison compare by its first field's rule.
  std::unique_ptr<TNode> WithFieldRule(std::unique_ptr<TNode> node) {
    // Only direct children count, and without a field among them the default rule and type stay.
    // The steps below rewrite literals in place; the decimal one comes last so that its text
    // replaces whatever an earlier step stored.
    for (const auto& child : node->children) {
      if (child->kind != TKind::Field) continue;
      node->textRule = child->textRule;
      node->fieldType = child->fieldType;
      break;
    }
    // Values given to a field of values of any kind are taken as it takes them.
    if (HoldsValuesOfAnyKind(node->fieldType)) {
      for (const auto& child : node->children)
        if (child->kind == TKind::Literal) child->literal = HeldAs(child->literal, node->fieldType);
    }
    // An integer field compares a number given to it by value: one between
    // two integers meets neither rather than the nearer.
    if (StorageTypeOf(node->fieldType) == TVarType::Integer) {
      for (const auto& child : node->children) {
        if (child->kind != TKind::Literal) continue;
        try {
          // If the conversion throws, the assignment never happens and the literal keeps its
          // former value.
          child->literal = ComparedAs(child->literal, node->fieldType);
        } catch (const EVariantError&) {
          // A text that is no number compares as text.
        }
      }
    }
    // A float field compares a value given to it rounded to a float, as a
    // server compares a float column with a value it takes as a float.
    if (node->fieldType == TFieldType::Single) {
      for (const auto& child : node->children) {
        if (child->kind != TKind::Literal) continue;
        try {
          child->literal = HeldAs(child->literal, node->fieldType);
        } catch (const EVariantError&) {
          // A text that is no number compares as text.
        }
        // Only numbers written as such are recorded; a quoted text has no numberText and its span
        // was never set.
        if (!child->numberText.empty()) singleLiterals_.push_back(child->numberSpan);
      }
    }
    // Numbers compared with an exact decimal field keep every digit written.
    if (node->textRule.decimalNumbers) {
      // The written text replaces the value from Number, where a long fraction has already been
      // rounded to a double.
      for (const auto& child : node->children)
        if (child->kind == TKind::Literal && !child->numberText.empty()) child->literal = child->numberText;
    }
    return node;
  }

  // Precedence comes from the nesting of calls: OR is built from ANDs, AND from NOTs, NOT from
  // predicates. So "a OR b AND c" groups as a OR (b AND c), and the loop groups equal operators
  // from the left.
  std::unique_ptr<TNode> ParseOr() {
    auto node = ParseAnd();
    while (IsWord("OR")) {
      Advance();
      node = Binary(TKind::Or, std::move(node), ParseAnd());
    }
    return node;
  }

  std::unique_ptr<TNode> ParseAnd() {
    auto node = ParseNot();
    while (IsWord("AND")) {
      Advance();
      node = Binary(TKind::And, std::move(node), ParseNot());
    }
    return node;
  }

  std::unique_ptr<TNode> ParseNot() {
    if (!IsWord("NOT")) return ParsePredicate();
    Advance();
    auto node = std::make_unique<TNode>();
    node->kind = TKind::Not;
    // The recursion lets NOT be repeated, and it takes a whole predicate: "NOT a = 1" negates the
    // comparison, not the field.
    node->children.push_back(ParseNot());
    return node;
  }

  std::unique_ptr<TNode> ParsePredicate() {
    auto left = ParseOperand();
    // A parenthesis or comma ends the predicate and is left to the caller; any other symbol here
    // must be a comparison operator.
    if (token_.type == TToken::TType::Symbol && !IsSymbol(")") && !IsSymbol(",") && !IsSymbol("(")) {
      // With "!=" folded into "<>", RefuseOrderUnknown and Evaluate need to know one spelling
      // only.
      std::string op = token_.text == "!=" ? "<>" : token_.text;
      if (op == "-") Fail("operator expected");
      Advance();
      auto node = Binary(TKind::Compare, std::move(left), ParseOperand());
      node->op = std::move(op);
      RefuseOrderUnknown(*node);
      return WithFieldRule(std::move(node));
    }
    if (IsWord("IS")) {
      Advance();
      auto node = std::make_unique<TNode>();
      node->kind = TKind::IsNull;
      if (IsWord("NOT")) {
        node->negated = true;
        Advance();
      }
      if (!IsWord("NULL")) Fail("NULL expected");
      Advance();
      node->children.push_back(std::move(left));
      return node;
    }
    bool negated = false;
    if (IsWord("NOT")) {
      negated = true;
      Advance();
      // After an operand, NOT can only introduce LIKE or IN; a negated comparison has its NOT in
      // front.
      if (!IsWord("LIKE") && !IsWord("IN")) Fail("LIKE or IN expected");
    }
    if (IsWord("LIKE")) {
      Advance();
      auto node = Binary(TKind::Like, std::move(left), ParseOperand());
      node->negated = negated;
      return WithFieldRule(std::move(node));
    }
    if (IsWord("IN")) {
      Advance();
      auto node = std::make_unique<TNode>();
      node->kind = TKind::In;
      node->negated = negated;
      node->children.push_back(std::move(left));
      Expect("(");
      // The first item is read unconditionally, so an empty list "IN ()" fails on the closing
      // parenthesis.
      node->children.push_back(ParseOperand());
      while (IsSymbol(",")) {
        Advance();
        node->children.push_back(ParseOperand());
      }
      Expect(")");
      return WithFieldRule(std::move(node));
    }
    // An operand alone is a valid condition, such as a boolean field or a parenthesized group;
    // TruthOf decides what it counts as.
    return left;
  }

  std::unique_ptr<TNode> ParseOperand() {
    auto node = std::make_unique<TNode>();
    if (IsSymbol("(")) {
      Advance();
      // The inner node is returned without a wrapper, so in "(a) = 1" the comparison still sees a
      // field as its direct child and takes its rule.
      node = ParseOr();
      Expect(")");
      return node;
    }
    bool negative = false;
    // Taken before a minus is consumed, so that the span includes it. In "a = -1.5" start is 4 and
    // the number token begins at 5 with 3 characters, which gives a length of 5 + 3 - 4 = 4.
    const std::size_t start = tokenStart_;
    if (IsSymbol("-")) {
      negative = true;
      Advance();
      if (token_.type != TToken::TType::Number) Fail("number expected after \"-\"");
    }
    switch (token_.type) {
      case TToken::TType::Text: node->literal = token_.text; break;
      case TToken::TType::Number:
        node->literal = Number(token_.text, negative);
        node->numberText = (negative ? "-" : "") + token_.text;
        node->numberSpan = {start, tokenStart_ + token_.text.size() - start};
        break;
      case TToken::TType::Word:
        // Leaves the fresh node as it is, a Null literal.
        if (EqualsIgnoringCase(token_.text, "NULL")) break;
        if (EqualsIgnoringCase(token_.text, "TRUE") || EqualsIgnoringCase(token_.text, "FALSE")) {
          node->literal = EqualsIgnoringCase(token_.text, "TRUE");
          break;
        }
        [[fallthrough]];
      case TToken::TType::Name: {
        const auto field = resolve_(token_.text);
        if (!field) Fail("unknown field " + token_.text);
        node->kind = TKind::Field;
        node->field = field->index;
        node->fieldName = token_.text;
        node->textRule = field->textRule;
        node->fieldType = field->type;
        break;
      }
      default: Fail(token_.type == TToken::TType::End ? "operand expected at the end" : "unexpected \"" + token_.text + "\"");
    }
    // Comes last because the cases above still read the operand's own token.
    Advance();
    return node;
  }

  // Tries a 64-bit integer first and falls back to a double when characters are left over or the
  // value overflows: 9223372036854775808 becomes a real. The sign is attached before converting,
  // so -9223372036854775808 still fits an integer. A number beyond the range of a double, such as
  // 1e999, is refused.
  TVariant Number(const std::string& text, bool negative) const {
    const std::string signed_text = (negative ? "-" : "") + text;
    std::int64_t integer = 0;
    auto [end, error] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), integer);
    if (error == std::errc() && end == signed_text.data() + signed_text.size()) return integer;
    double real = 0;
    auto [realEnd, realError] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), real);
    if (realError != std::errc() || realEnd != signed_text.data() + signed_text.size()) Fail("bad number " + text);
    return real;
  }

  std::string_view text_;
  const TFilterExpression::TFieldResolver& resolve_;
  std::size_t pos_ = 0;
  std::size_t tokenStart_ = 0;
  TToken token_;
  std::vector<TFilterExpression::TTextSpan> singleLiterals_;
};

bool IsNumeric(TVarType type) {
  return type == TVarType::Integer || type == TVarType::Float || type == TVarType::Boolean ||
         type == TVarType::DateTime;
}

// Three-way comparison; nullopt when either side is Null (unknown).
std::optional<int> Compare(const TVariant& a, const TVariant& b, const TNode& node) {
  // The attempts below run from the strictest to the loosest, and a conversion that throws falls
  // through to the next. Comparing as text is the last resort.
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  const TTextRule& textRule = node.textRule;
  if (HoldsValuesOfAnyKind(node.fieldType)) return CompareByStorageClass(a, b, textRule);
  // Integers and reals compare exactly, as the server compares them.
  const auto number = [](const TVariant& v) { return v.Type() == TVarType::Integer || v.Type() == TVarType::Float; };
  if (number(a) && number(b)) return CompareByStorageClass(a, b, textRule);
  if (a.Type() == TVarType::DateTime || b.Type() == TVarType::DateTime) {
    try {
      return CompareDateTimes(a.AsDateTime(), b.AsDateTime());
    } catch (const EVariantError&) {
      // A text that is no date compares as text.
    }
  }
  if (IsNumeric(a.Type()) || IsNumeric(b.Type())) {
    try {
      // When both sides are numeric the left one's type is used, otherwise that of the numeric
      // side; the other value is converted to it.
      const TVarType type = IsNumeric(a.Type()) ? a.Type() : b.Type();
      return CompareReals(a.ConvertedTo(type).AsFloat(), b.ConvertedTo(type).AsFloat());
    } catch (const EVariantError&) {
      // A text that is no number compares as text.
    }
  }
  return CompareText(a.AsString(), b.AsString(), textRule);
}

// Matches the text from t on against the pattern from p on. For 'abc' and 'a%c' the "%" first
// tries the rest 'bc', which fails on b, then 'c', which succeeds. There is no escape character,
// so "%" and "_" are wildcards wherever they stand.
bool LikeMatches(const std::u32string& text, std::size_t t, const std::u32string& pattern, std::size_t p) {
  for (; p < pattern.size(); ++p, ++t) {
    if (pattern[p] == U'%') {
      // The bound includes text.size(), so that "%" can also match nothing at the end of the text.
      for (std::size_t rest = t; rest <= text.size(); ++rest)
        if (LikeMatches(text, rest, pattern, p + 1)) return true;
      return false;
    }
    if (t >= text.size() || (pattern[p] != U'_' && pattern[p] != text[t])) return false;
  }
  return t == text.size();
}

TVariant Truth(std::optional<bool> value) { return value ? TVariant(*value) : TVariant(); }

// The counterpart of Truth. A value that cannot be read as a boolean counts as false rather than
// unknown, so NOT of it is true.
std::optional<bool> TruthOf(const TVariant& value) {
  if (value.IsNull()) return std::nullopt;
  try {
    return value.AsBoolean();
  } catch (const EVariantError&) {
    return false;
  }
}

// `row`: the values given to Matches, as a span or as a stored row.
template <typename TRow>
TVariant Evaluate(const TNode& node, const TRow& row) {
  // Children are evaluated only when asked for, which lets And and Or skip their right side.
  auto child = [&](std::size_t i) { return Evaluate(*node.children[i], row); };
  const TTextRule& textRule = node.textRule;
  switch (node.kind) {
    case TKind::Literal: return node.literal;
    case TKind::Field:
      // The cast turns a negative index into a huge one, so this check catches both ends.
      if (static_cast<std::size_t>(node.field) >= row.size()) throw std::out_of_range("filter field");
      return row[node.field];
    case TKind::Compare: {
      const auto order = Compare(child(0), child(1), node);
      if (!order) return {};
      const int c = *order;
      const std::string& op = node.op;
      // The last branch stands for ">=", the only operator left that ParsePredicate lets through.
      return op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
    }
    case TKind::IsNull: return child(0).IsNull() != node.negated;
    case TKind::Like: {
      const TVariant text = child(0), pattern = child(1);
      if (text.IsNull() || pattern.IsNull()) return {};
      // A pattern keeps its blanks: 'ab %' does not match the 'ab   ' of a
      // fixed-length column, whose blanks do not count.
      const bool match = LikeMatches(CodePoints(text.AsString(), textRule), 0,
                                     CodePoints(pattern.AsString(), textRule.textCase), 0);
      return match != node.negated;
    }
    case TKind::In: {
      const TVariant value = child(0);
      // A Null in the list leaves the answer open unless a later item matches: 5 IN (NULL, 5) is
      // true, while 5 IN (1, NULL) is unknown, and so is its NOT IN.
      bool unknown = false;
      for (std::size_t i = 1; i < node.children.size(); ++i) {
        const auto order = Compare(value, child(i), node);
        if (!order) unknown = true;
        else if (*order == 0) return !node.negated;
      }
      if (unknown) return {};
      return node.negated;
    }
    case TKind::And: {
      const auto left = TruthOf(child(0));
      // An empty optional equals neither false nor true, so an unknown left side goes on to the
      // right one, where false still decides.
      if (left == false) return false;
      const auto right = TruthOf(child(1));
      if (right == false) return false;
      // This tests whether both sides are known, not their values; false has been ruled out
      // already, so two known sides mean true. Or below mirrors it.
      return Truth(left && right ? std::optional<bool>(true) : std::nullopt);
    }
    case TKind::Or: {
      const auto left = TruthOf(child(0));
      if (left == true) return true;
      const auto right = TruthOf(child(1));
      if (right == true) return true;
      return Truth(left && right ? std::optional<bool>(false) : std::nullopt);
    }
    case TKind::Not: {
      const auto value = TruthOf(child(0));
      return Truth(value ? std::optional<bool>(!*value) : std::nullopt);
    }
  }
  return {};
}

}  // namespace

TFilterExpression::TFilterExpression(std::string_view text, const TFieldResolver& resolveField) {
  TParser parser(text, resolveField);
  root_ = parser.ParseAll();
  // Must follow ParseAll, which fills the list. A parse that throws leaves no object behind.
  singleLiterals_ = parser.TakeSingleLiterals();
}

// Defined here because destroying or replacing root_ needs the complete TNode, which the header
// only declares. A moved-from expression has no root_, so Matches must not be called on it.
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;

bool TFilterExpression::Matches(std::span<const TVariant> row) const {
  // An unknown result is an empty optional, which is not equal to true, so the row is left out.
  return TruthOf(Evaluate(*root_, row)) == true;
}

bool TFilterExpression::Matches(const TRowValues& row) const {
  return TruthOf(Evaluate(*root_, row)) == true;
}

}  // namespace zo
