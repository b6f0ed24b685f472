#pragma once
// A filter condition of a data set, written as an SQL condition so that the
// same text can go to the server: comparisons (=, <>, <, <=, >, >=), LIKE
// with % and _, IN (...), IS [NOT] NULL, AND, OR, NOT and parentheses over
// field names (plain, [bracketed] or "quoted") and literals ('text' with
// doubled quotes, numbers, NULL, TRUE, FALSE). A comparison with NULL is
// unknown and does not match, as on the server.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RowValues.h"
#include "platform/TextCompare.h"
#include "platform/Variant.h"

namespace zo {

class TFilterExpression {
 public:
  // Resolves a field name to its index in the rows given to Matches.
  using TFieldResolver = std::function<std::optional<int>(std::string_view name)>;

  // Throws EDatabaseError for a syntax error or an unknown field.
  TFilterExpression(std::string_view text, const TFieldResolver& resolveField, TTextCase textCase);
  ~TFilterExpression();
  TFilterExpression(TFilterExpression&&) noexcept;
  TFilterExpression& operator=(TFilterExpression&&) noexcept;

  bool Matches(std::span<const TVariant> row) const;
  // A stored row of a memory table: only the fields the condition names are read.
  bool Matches(const TRowValues& row) const;

  struct TNode;

 private:
  std::unique_ptr<TNode> root_;
  TTextCase textCase_;
};

}  // namespace zo
