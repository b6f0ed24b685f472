#pragma once
// The loader's rows over the tables of the data layer: the curve table on its
// current row, the section table restricted to one curve, and the lookups of
// the luminaire type and the symmetry kind under the network alias.

#include "photometry/CurveRows.h"

namespace zo {

class TDataLayer;
class TR8Table;

class TR8CurveRow final : public TCurveRow {
 public:
  explicit TR8CurveRow(TR8Table& table) : table_(table) {}
  std::optional<TVariant> Field(std::string_view name) const override;

 private:
  TR8Table& table_;
};

// Keys the section table on its curve link "Id" and the section number and
// ranges it on one curve.
class TR8SectionRows final : public TCurveSectionRows {
 public:
  explicit TR8SectionRows(TR8Table& table) : table_(table) {}
  std::optional<TVariant> Field(std::string_view name) const override;
  bool SelectCurve(const TVariant& curveId) override;
  bool Next() override;
  void WriteFields(const std::vector<std::pair<std::string, TVariant>>& values) override;

 private:
  TR8Table& table_;
};

class TDatabaseCurveLookups final : public TCurveLookups {
 public:
  explicit TDatabaseCurveLookups(TDataLayer& layer) : layer_(layer) {}
  std::optional<std::int64_t> LuminaireType(const TVariant& key) override;
  std::optional<std::int64_t> SymmetryKind(const TVariant& key) override;

 private:
  TDataLayer& layer_;
};

}  // namespace zo
