#pragma once
// A filter condition of a data set, written as an SQL condition so that the
// same text can go to the server: comparisons (=, <>, <, <=, >, >=), LIKE
// with % and _, IN (...), IS [NOT] NULL, AND, OR, NOT and parentheses over
// field names (plain, [bracketed] or "quoted") and literals ('text' with
// doubled quotes, numbers, NULL, TRUE, FALSE). A comparison with NULL is
// unknown and does not match, as on the server. Texts compare by the rule of
// the field compared (the left one of two fields), as a server compares by
// the column's collation; two literals compare exactly.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FieldType.h"
#include "platform/RowValues.h"
#include "platform/TextCompare.h"
#include "platform/Variant.h"

namespace zo {

// A field a condition names: its index in the rows given to Matches, how
// its texts compare, and its type, which says how it holds values given to
// it (a field of values of any kind compares them as SQLite does).
struct TFilterField {
  int index = -1;
  TTextRule textRule;
  TFieldType type = TFieldType::Unknown;
};

class TFilterExpression {
 public:
  using TFieldResolver = std::function<std::optional<TFilterField>(std::string_view name)>;

  // Throws EDatabaseError for a syntax error or an unknown field.
  TFilterExpression(std::string_view text, const TFieldResolver& resolveField);
  ~TFilterExpression();
  TFilterExpression(TFilterExpression&&) noexcept;
  TFilterExpression& operator=(TFilterExpression&&) noexcept;

  // Where a number compared with a single-precision field stands in the
  // text, its sign included: a server compares it as a float only when
  // it is cast to one.
  struct TTextSpan {
    std::size_t start = 0;
    std::size_t length = 0;
  };
  const std::vector<TTextSpan>& SingleLiterals() const { return singleLiterals_; }

  bool Matches(std::span<const TVariant> row) const;
  // A stored row of a memory table: only the fields the condition names are read.
  bool Matches(const TRowValues& row) const;

  struct TNode;

 private:
  std::unique_ptr<TNode> root_;
  std::vector<TTextSpan> singleLiterals_;
};

}  // namespace zo
