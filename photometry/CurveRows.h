#pragma once
// What the curve loader reads from the database, without the database: the
// curve row, the section rows of one curve and the two lookup tables. The
// data layer implements these over its tables; tests implement them in memory.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Variant.h"

namespace zo {

class TCurveRow {
 public:
  virtual ~TCurveRow() = default;
  // nullopt when the row has no such field; a Null value for a null field.
  virtual std::optional<TVariant> Field(std::string_view name) const = 0;
};

// The section table positioned on one row at a time.
class TCurveSectionRows : public TCurveRow {
 public:
  // Restricts the rows to those of the curve and goes to the first; false
  // when the curve has none.
  virtual bool SelectCurve(const TVariant& curveId) = 0;
  // Moves to the next row; false past the last.
  virtual bool Next() = 0;
  // Writes the given fields into the current row; a write the database
  // refuses is abandoned quietly.
  virtual void WriteFields(const std::vector<std::pair<std::string, TVariant>>& values) = 0;
};

// "Tipo apparecchio" of "EU_TIPOA.DB" and "Simmetria" of "EU_SIMME.DB" by
// the keys the curve row holds; nullopt when the lookup fails.
class TCurveLookups {
 public:
  virtual ~TCurveLookups() = default;
  virtual std::optional<std::int64_t> LuminaireType(const TVariant& key) = 0;
  virtual std::optional<std::int64_t> SymmetryKind(const TVariant& key) = 0;
};

}  // namespace zo
